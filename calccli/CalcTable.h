// The calibration table: one header line naming the columns, then one calibration per
// line. Cells are separated by commas, semicolons or tabs, whichever the header uses; a
// cell may be quoted with double quotes ("" for a quote inside). A UTF-8 byte-order mark
// and CRLF line ends are accepted; blank lines are skipped.
#pragma once

#include <QString>

#include <string>
#include <vector>

struct TableLine {
    int number = 0; // line number in the file, counted from 1
    std::vector<std::string> cells;
};

struct Table {
    char separator = ',';
    std::vector<std::string> header;
    std::vector<TableLine> lines;
};

// Splits the text into lines and cells. An empty text, or one of blank lines only, gives
// a table without a header.
Table ParseTable(const std::string& text);

// Reads the whole file. Anything but a regular file, or a file that cannot be read, is
// refused without waiting on it: `error` then says why, naming the file.
bool ReadTextFile(const QString& path, std::string& text, QString& error);
