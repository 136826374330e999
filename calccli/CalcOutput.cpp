/*
 * Turns finished calibrations into text for people and programs. MakeColumns fixes the names and
 * labels, ValuesOf collects a calibration's texts and numbers, and the writers join the two by
 * index alone, so both lists must change together. A recorder's input resistance in the results
 * selects the longer list. Single calibrations go through WriteLabelled or WriteJsonObject;
 * batches go through RowWriter, where construction opens the output, Add takes each row and Finish
 * closes it. CSV and JSON stream row by row, while the text table is held back until Finish can
 * measure its columns.
 */
#include "calccli/CalcOutput.h"

#include "calibration/Quavindo_Proc.h"
#include "calibration/ResultTexts.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <string_view>

namespace {

// Value of a resistor or gain that the display shows as a number, else none.
std::optional<double> Shown(const std::string& text, double value) {
    // These two words are what the display puts in place of a number, so the computed double
    // behind them must not reach the JSON values as if it were a result.
    if (text == NegativeText || text == NotApplicableText)
        return std::nullopt;
    return value;
}

std::optional<double> If(bool reached, double value) {
    return reached ? std::optional<double>(value) : std::nullopt;
}

// The order here is the order of display and must match ValuesOf entry for entry: 5 general
// columns and 3 for each of 3 targets make 14, and the recorder adds 3 + 9 for 26.
std::vector<ResultColumn> MakeColumns(bool withRecorder) {
    std::vector<ResultColumn> columns = {
        {"Ts", "Natural period Ts [s]"},           {"fs", "Natural frequency fs [Hz]"},
        {"Ds0", "Damping with the coil open Ds0"}, {"DsRd", "Damping with the trial resistor DsRd"},
        {"Gs", "Generator constant Gs [Vs/m]"},
    };
    // For i = 1 the suffix "07" gives the names Rd07, Gs07 and Gs07_amplifier. The two leading
    // blanks in a gain label indent it below its resistor in the labelled output.
    for (int i = 0; i < TargetCount; ++i) {
        const QString n = TargetNames[i];
        const QString s = TargetSuffixes[i];
        columns.push_back({"Rd" + s, "Damping resistor for damping " + n + " [Ohm]"});
        columns.push_back({"Gs" + s, "  gain left with it in parallel [Vs/m]"});
        columns.push_back({"Gs" + s + "_amplifier", "  gain with the amplifier [Vs/m]"});
    }
    if (withRecorder) {
        columns.push_back({"RI", "Input resistance of the recorder RI [Ohm]"});
        columns.push_back({"hm", "Mechanical damping hm"});
        columns.push_back({"Gs_RI", "Generator constant with the recorder [Vs/m]"});
        for (int i = 0; i < TargetCount; ++i) {
            const QString n = TargetNames[i];
            const QString s = TargetSuffixes[i];
            columns.push_back(
                {"Rd" + s + "_RI", "Resistor beside the recorder for damping " + n + " [Ohm]"});
            columns.push_back({"Gs" + s + "_RI", "  gain left with it [Vs/m]"});
            columns.push_back(
                {"Rin" + s + "_RI", "Amplifier input resistor for damping " + n + " [Ohm]"});
        }
    }
    return columns;
}

} // namespace

// Both lists are built once, on first use, and live until the program ends, so callers may keep
// the reference.
const std::vector<ResultColumn>& ResultColumns(bool withRecorder) {
    static const std::vector<ResultColumn> plain = MakeColumns(false);
    static const std::vector<ResultColumn> recorder = MakeColumns(true);
    return withRecorder ? recorder : plain;
}

// The returned entries point at the strings inside c, so c must outlive them and must not be
// changed meanwhile. A value of none becomes null in JSON, while its text still says why.
std::vector<ResultValue> ValuesOf(const Calibration& c) {
    std::vector<ResultValue> values = {
        {&c.TsText, c.Ts},     {&c.fsText, c.fs}, {&c.Ds0Text, c.Ds0},
        {&c.DsRdText, c.DsRd}, {&c.GsText, c.Gs},
    };
    values.reserve(c.RI ? 26 : 14);
    for (int i = 0; i < TargetCount; ++i) {
        // The resistor's number is passed on unfiltered; only the two gains drop theirs when the
        // text is not a number.
        values.push_back({&c.RdText[i], c.Rd[i]});
        values.push_back({&c.ParallelGainText[i], Shown(c.ParallelGainText[i], c.Gain[i])});
        values.push_back({&c.AmplifierGainText[i], Shown(c.AmplifierGainText[i], c.Gs)});
    }
    if (c.RI) {
        values.push_back({&c.RIText, *c.RI});
        values.push_back({&c.hmText, c.loaded.hm});
        values.push_back({&c.loadedGsText, c.loaded.Gs});
        for (int i = 0; i < TargetCount; ++i) {
            const LoadedTarget& t = c.loadedTargets[i];
            // An unreached target has no resistor or gain to report, so its numbers are withheld
            // and only the explaining text goes out. The parallel and amplifier cases are judged
            // separately, since one can be reached without the other.
            const bool reached = t.parallel.reach == TargetReach::Reached;
            values.push_back({&c.loadedRdText[i], If(reached, t.parallel.resistor)});
            values.push_back(
                {&c.loadedGainText[i],
                 reached ? Shown(c.loadedGainText[i], t.parallel.gain) : std::nullopt});
            values.push_back({&c.loadedRinText[i],
                              If(t.amplifier.reach == TargetReach::Reached, t.amplifier.resistor)});
        }
    }
    return values;
}

void WriteLabelled(QTextStream& out, const OutputRow& row) {
    const std::vector<ResultColumn>& columns = ResultColumns(row.results.RI.has_value());
    const std::vector<ResultValue> values = ValuesOf(row.results);
    // Measuring the longest label first lets every value start in the same column. The width of 2
    // more leaves room for the colon and at least one blank.
    qsizetype labelWidth = 0;
    for (const ResultColumn& column : columns)
        labelWidth = std::max(labelWidth, column.label.size());
    for (size_t i = 0; i < columns.size(); ++i) {
        // Padding to 10 characters lines up the numbers; a longer text, such as the reason a
        // target is not reachable, is not cut and simply runs on.
        out << (columns[i].label + QLatin1Char(':')).leftJustified(labelWidth + 2)
            << QString::fromStdString(*values[i].text).rightJustified(10) << '\n';
    }
}

namespace {

// A failed row yields only its id, line and error, so a reader can tell it by the "error" key. A
// line of 0, the default, means there is none to report and the key is left out.
QJsonObject JsonOf(const OutputRow& row) {
    QJsonObject object;
    object.insert("id", row.id);
    if (row.line > 0)
        object.insert("line", row.line);
    if (!row.ok) {
        object.insert("error", row.error);
        return object;
    }
    QJsonObject texts;
    QJsonObject values;
    const std::vector<ResultColumn>& columns = ResultColumns(row.results.RI.has_value());
    const std::vector<ResultValue> results = ValuesOf(row.results);
    for (size_t i = 0; i < columns.size(); ++i) {
        texts.insert(columns[i].name, QString::fromStdString(*results[i].text));
        values.insert(columns[i].name,
                      results[i].value ? QJsonValue(*results[i].value) : QJsonValue());
    }
    // The mass has no result column, so it appears only among the values. For a pendulum this is
    // the computed mass, not an entry.
    values.insert("ms", row.results.ms);
    object.insert("texts", texts);
    object.insert("values", values);
    return object;
}

// Appends a CSV cell, quoted when it holds a separator, a quote or a line end.
void AppendCsvCell(std::string& line, std::string_view text) {
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
        line += text;
        return;
    }
    line += '"';
    for (char c : text) {
        // A quote inside a quoted cell is doubled: a"b is written as "a""b".
        if (c == '"')
            line += '"';
        line += c;
    }
    line += '"';
}

// A display text without its leading blanks.
std::string_view Trimmed(const std::string& text) {
    // A text of nothing but blanks gives an empty view. The view points into the given string and
    // is valid only as long as that string is.
    const size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string_view() : std::string_view(text).substr(first);
}

QStringList ColumnNames(bool withRecorder) {
    QStringList names = {"id"};
    for (const ResultColumn& column : ResultColumns(withRecorder))
        names << column.name;
    return names;
}

} // namespace

void WriteJsonObject(QTextStream& out, const OutputRow& row) {
    out << QJsonDocument(JsonOf(row)).toJson(QJsonDocument::Indented);
}

// The opening goes out at once, so even a batch without rows has its CSV header or its JSON
// bracket. The withRecorder flag must agree with the rows added later: a successful row has its
// recorder cells only if its results hold RI.
RowWriter::RowWriter(QTextStream& out, OutputFormat format, bool withRecorder)
    : out_(out), format_(format), withRecorder_(withRecorder) {
    if (format_ == OutputFormat::Csv)
        out_ << ColumnNames(withRecorder_).join(',') << ",error\n";
    if (format_ == OutputFormat::Json)
        out_ << "[\n";
}

void RowWriter::Add(const OutputRow& row) {
    switch (format_) {
    case OutputFormat::Csv:
        line_.clear();
        AppendCsvCell(line_, row.id.toStdString());
        if (row.ok) {
            for (const ResultValue& value : ValuesOf(row.results)) {
                line_ += ',';
                AppendCsvCell(line_, Trimmed(*value.text));
            }
            // The comma closes the last result and leaves the error cell empty, so that the row
            // has as many cells as the header.
            line_ += ",\n";
        } else {
            // Without a recorder there are 14 results, so 15 commas follow the id and put the
            // message under "error". The count comes from the writer's own flag, because a failed
            // row may hold no RI.
            line_.append(ResultColumns(withRecorder_).size() + 1, ',');
            AppendCsvCell(line_, row.error.toStdString());
            line_ += '\n';
        }
        out_ << QString::fromStdString(line_);
        break;
    case OutputFormat::Json: {
        QByteArray object = QJsonDocument(JsonOf(row)).toJson(QJsonDocument::Indented);
        object.chop(1); // the line end, so that a comma can follow
        // The comma is written before each object but the first, since Add cannot know whether
        // another row will follow.
        if (!first_)
            out_ << ",\n";
        out_ << QString::fromUtf8(object);
        break;
    }
    case OutputFormat::Text: {
        // The strings are copied into the table, so the caller may drop or reuse the row after Add
        // returns.
        QStringList cells = {row.id};
        if (row.ok) {
            for (const ResultValue& value : ValuesOf(row.results)) {
                const std::string_view text = Trimmed(*value.text);
                cells << QString::fromUtf8(text.data(), qsizetype(text.size()));
            }
        } else {
            cells << row.error;
        }
        table_.push_back(std::move(cells));
        failed_.push_back(!row.ok);
        break;
    }
    }
    first_ = false;
}

void RowWriter::Finish() {
    // With no rows the bracket from the constructor is followed directly by the closing one;
    // otherwise the last object still lacks its line end, which is written here.
    if (format_ == OutputFormat::Json)
        out_ << (first_ ? "]\n" : "\n]\n");
    if (format_ != OutputFormat::Text)
        return;
    const QStringList names = ColumnNames(withRecorder_);
    std::vector<qsizetype> widths(static_cast<size_t>(names.size()));
    for (qsizetype i = 0; i < names.size(); ++i)
        widths[static_cast<size_t>(i)] = names[i].size();
    for (size_t r = 0; r < table_.size(); ++r) {
        const QStringList& cells = table_[r];
        // Only the id of a failed row is measured. Its second cell is a whole message, which would
        // otherwise stretch the first result column.
        const qsizetype measured = failed_[r] ? 1 : cells.size();
        for (qsizetype i = 0; i < measured; ++i) {
            qsizetype& width = widths[static_cast<size_t>(i)];
            width = std::max(width, cells[i].size());
        }
    }
    auto writeLine = [&](const QStringList& cells) {
        QString line = cells[0].leftJustified(widths[0]);
        for (qsizetype i = 1; i < cells.size(); ++i)
            line += "  " + cells[i].rightJustified(widths[static_cast<size_t>(i)]);
        out_ << line << '\n';
    };
    writeLine(names);
    for (size_t r = 0; r < table_.size(); ++r) {
        // The message follows the padded id as free text instead of being right-justified in a
        // result column.
        if (failed_[r])
            out_ << table_[r][0].leftJustified(widths[0]) << "  error: " << table_[r][1] << '\n';
        else
            writeLine(table_[r]);
    }
    table_.clear();
}
