// The results of quavindo-calc as labelled lines, an aligned table, CSV or JSON.
#pragma once

#include "calccli/CalcRow.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <optional>
#include <vector>

// One result: its column name, its label in words, its display text and, where it is a
// number, its full-precision value.
struct ResultCell {
    QString name;
    QString label;
    std::string text;
    std::optional<double> value;
};

// The results of a calibration in their order of display.
std::vector<ResultCell> CellsOf(const Calibration& c);

// One row of a batch: its id and line, and its results or its error.
struct OutputRow {
    QString id;
    int line = 0;
    bool ok = false;
    QString error;
    Calibration results;
};

enum class OutputFormat { Text, Csv, Json };

// One calibration, every line labelled in words.
void WriteLabelled(QTextStream& out, const OutputRow& row);
// One calibration as JSON: an object with the id, the texts and the values.
void WriteJsonObject(QTextStream& out, const OutputRow& row);

// Many calibrations: an aligned table, CSV, or a JSON array of the objects above. A row
// that failed keeps its place, with its error instead of its results.
void WriteRows(QTextStream& out, const std::vector<OutputRow>& rows, OutputFormat format,
               bool withRecorder);
