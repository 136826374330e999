#include "calccli/CalcOutput.h"

#include "calibration/Quavindo_Proc.h"
#include "calibration/ResultTexts.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace {

QString Trimmed(const std::string& text) {
    return QString::fromStdString(text).trimmed();
}

// Value of a resistor or gain that the display shows as a number, else none.
std::optional<double> Shown(const std::string& text, double value) {
    if (text == NegativeText || text == NotApplicableText)
        return std::nullopt;
    return value;
}

} // namespace

std::vector<ResultCell> CellsOf(const Calibration& c) {
    std::vector<ResultCell> cells = {
        {"Ts", "Natural period Ts [s]", c.TsText, c.Ts},
        {"fs", "Natural frequency fs [Hz]", c.fsText, c.fs},
        {"Ds0", "Damping with the coil open Ds0", c.Ds0Text, c.Ds0},
        {"DsRd", "Damping with the trial resistor DsRd", c.DsRdText, c.DsRd},
        {"Gs", "Generator constant Gs [Vs/m]", c.GsText, c.Gs},
    };
    for (int i = 0; i < TargetCount; ++i) {
        const QString n = TargetNames[i];
        const QString s = TargetSuffixes[i];
        cells.push_back(
            {"Rd" + s, "Damping resistor for damping " + n + " [Ohm]", c.RdText[i], c.Rd[i]});
        cells.push_back({"Gs" + s, "  gain left with it in parallel [Vs/m]", c.ParallelGainText[i],
                         Shown(c.ParallelGainText[i], c.Gain[i])});
        cells.push_back({"Gs" + s + "_amplifier", "  gain with the amplifier [Vs/m]",
                         c.AmplifierGainText[i], Shown(c.AmplifierGainText[i], c.Gs)});
    }
    if (c.RI) {
        cells.push_back(
            {"RI", "Input resistance of the recorder RI [Ohm]", RealToText(*c.RI), *c.RI});
        cells.push_back({"hm", "Mechanical damping hm", RealToText(c.loaded.hm), c.loaded.hm});
        cells.push_back({"Gs_RI", "Generator constant with the recorder [Vs/m]",
                         RealToText(c.loaded.Gs), c.loaded.Gs});
        for (int i = 0; i < TargetCount; ++i) {
            const QString n = TargetNames[i];
            const QString s = TargetSuffixes[i];
            const LoadedTarget& t = c.loadedTargets[i];
            const std::string rd = LoadedResistorText(t.parallel);
            const std::string gain = LoadedGainText(t.parallel);
            const std::string rin = LoadedResistorText(t.amplifier);
            const bool reached = t.parallel.reach == TargetReach::Reached;
            const bool amplifierReached = t.amplifier.reach == TargetReach::Reached;
            cells.push_back({"Rd" + s + "_RI",
                             "Resistor beside the recorder for damping " + n + " [Ohm]", rd,
                             reached ? std::optional<double>(t.parallel.resistor) : std::nullopt});
            cells.push_back({"Gs" + s + "_RI", "  gain left with it [Vs/m]", gain,
                             reached ? Shown(gain, t.parallel.gain) : std::nullopt});
            cells.push_back(
                {"Rin" + s + "_RI", "Amplifier input resistor for damping " + n + " [Ohm]", rin,
                 amplifierReached ? std::optional<double>(t.amplifier.resistor) : std::nullopt});
        }
    }
    return cells;
}

void WriteLabelled(QTextStream& out, const OutputRow& row) {
    const std::vector<ResultCell> cells = CellsOf(row.results);
    qsizetype labelWidth = 0;
    for (const ResultCell& cell : cells)
        labelWidth = std::max(labelWidth, cell.label.size());
    for (const ResultCell& cell : cells) {
        out << (cell.label + QLatin1Char(':')).leftJustified(labelWidth + 2)
            << QString::fromStdString(cell.text).rightJustified(10) << '\n';
    }
}

namespace {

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
    for (const ResultCell& cell : CellsOf(row.results)) {
        texts.insert(cell.name, QString::fromStdString(cell.text));
        values.insert(cell.name, cell.value ? QJsonValue(*cell.value) : QJsonValue());
    }
    values.insert("ms", row.results.ms);
    object.insert("texts", texts);
    object.insert("values", values);
    return object;
}

// A CSV cell, quoted when it holds a separator, a quote or a line end.
QString CsvCell(const QString& text) {
    if (!text.contains(',') && !text.contains('"') && !text.contains('\n') && !text.contains('\r'))
        return text;
    QString quoted = text;
    quoted.replace('"', QStringLiteral("\"\""));
    return '"' + quoted + '"';
}

QStringList ColumnNames(bool withRecorder) {
    Calibration sample;
    if (withRecorder)
        sample.RI = 1.0;
    QStringList names = {"id"};
    for (const ResultCell& cell : CellsOf(sample))
        names << cell.name;
    return names;
}

void WriteCsv(QTextStream& out, const std::vector<OutputRow>& rows, bool withRecorder) {
    out << ColumnNames(withRecorder).join(',') << ",error\n";
    const qsizetype resultColumns = ColumnNames(withRecorder).size() - 1;
    for (const OutputRow& row : rows) {
        out << CsvCell(row.id);
        if (row.ok) {
            for (const ResultCell& cell : CellsOf(row.results))
                out << ',' << CsvCell(Trimmed(cell.text));
            out << ",\n";
        } else {
            for (qsizetype i = 0; i < resultColumns; ++i)
                out << ',';
            out << ',' << CsvCell(row.error) << '\n';
        }
    }
}

void WriteAligned(QTextStream& out, const std::vector<OutputRow>& rows, bool withRecorder) {
    const QStringList names = ColumnNames(withRecorder);
    std::vector<QStringList> table;
    table.reserve(rows.size());
    std::vector<qsizetype> widths(static_cast<size_t>(names.size()));
    for (qsizetype i = 0; i < names.size(); ++i)
        widths[static_cast<size_t>(i)] = names[i].size();
    for (const OutputRow& row : rows) {
        QStringList cells = {row.id};
        if (row.ok) {
            for (const ResultCell& cell : CellsOf(row.results))
                cells << Trimmed(cell.text);
            for (qsizetype i = 0; i < cells.size(); ++i)
                widths[static_cast<size_t>(i)] =
                    std::max(widths[static_cast<size_t>(i)], cells[i].size());
        } else {
            widths[0] = std::max(widths[0], row.id.size());
        }
        table.push_back(cells);
    }
    auto writeLine = [&](const QStringList& cells) {
        QString line = cells[0].leftJustified(widths[0]);
        for (qsizetype i = 1; i < cells.size(); ++i)
            line += "  " + cells[i].rightJustified(widths[static_cast<size_t>(i)]);
        out << line << '\n';
    };
    writeLine(names);
    for (size_t r = 0; r < rows.size(); ++r) {
        if (rows[r].ok)
            writeLine(table[r]);
        else
            out << rows[r].id.leftJustified(widths[0]) << "  error: " << rows[r].error << '\n';
    }
}

} // namespace

void WriteJsonObject(QTextStream& out, const OutputRow& row) {
    out << QJsonDocument(JsonOf(row)).toJson(QJsonDocument::Indented);
}

void WriteRows(QTextStream& out, const std::vector<OutputRow>& rows, OutputFormat format,
               bool withRecorder) {
    switch (format) {
    case OutputFormat::Text:
        WriteAligned(out, rows, withRecorder);
        break;
    case OutputFormat::Csv:
        WriteCsv(out, rows, withRecorder);
        break;
    case OutputFormat::Json: {
        QJsonArray array;
        for (const OutputRow& row : rows)
            array.append(JsonOf(row));
        out << QJsonDocument(array).toJson(QJsonDocument::Indented);
        break;
    }
    }
}
