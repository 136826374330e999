// The results of quavindo-calc as labelled lines, an aligned table, CSV or JSON.
#pragma once

#include "calccli/CalcRow.h"

#include <QString>
#include <QTextStream>

#include <optional>
#include <vector>

// A result column: its name in CSV and JSON, and its label in words.
struct ResultColumn {
    QString name;
    QString label;
};

// The result columns in their order of display, with or without the recorder's results.
const std::vector<ResultColumn>& ResultColumns(bool withRecorder);

// One result of a calibration: its display text and, where it is a number, its value.
struct ResultValue {
    const std::string* text;
    std::optional<double> value;
};

// The results of a calibration in the order of ResultColumns(c.RI has a value).
std::vector<ResultValue> ValuesOf(const Calibration& c);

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
// that failed keeps its place, with its error instead of its results. CSV and JSON rows
// are written as they come; the aligned table needs every row for its widths, and keeps
// only their texts.
class RowWriter {
  public:
    RowWriter(QTextStream& out, OutputFormat format, bool withRecorder);
    void Add(const OutputRow& row);
    // Ends the output; writes the aligned table.
    void Finish();

  private:
    QTextStream& out_;
    OutputFormat format_;
    bool withRecorder_;
    bool first_ = true;
    std::string line_;
    std::vector<QStringList> table_; // aligned cells, or the id and the error
    std::vector<bool> failed_;
};
