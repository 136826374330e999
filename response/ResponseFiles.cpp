/*
 * Turns one channel's response into two documents held in memory, StationXML and SAC poles and
 * zeros, and writes bytes to disk as a separate step. Both documents first take their numbers from
 * FiguresOf, so that gain, normalization and sensitivity agree between them. They share the test
 * countsPerVolt > 0: without a digitizer the output is volts, with one it is counts.
 */
#include "response/ResponseFiles.h"

#include <QLocale>
#include <QSaveFile>
#include <QXmlStreamWriter>

#include <cmath>

namespace {

constexpr const char* Namespace = "http://www.fdsn.org/xml/station/1";
constexpr const char* Software = "quavindo-calc";

// Converting to UTC first makes the ISO text end in Z: 14:30 at two hours ahead of UTC becomes
// 12:30:00Z.
QString Timestamp(const QDateTime& created) {
    return created.toUTC().toString(Qt::ISODate);
}

void Units(QXmlStreamWriter& xml, const char* element, const char* name, const char* description) {
    xml.writeStartElement(element);
    xml.writeTextElement("Name", name);
    xml.writeTextElement("Description", description);
    xml.writeEndElement();
}

// Leaves the element open after Value and Frequency, so the caller must close it.
// InstrumentSensitivity needs this to add its units inside the same element; a StageGain is closed
// at once.
void Gain(QXmlStreamWriter& xml, const char* element, double value, double frequency) {
    xml.writeStartElement(element);
    xml.writeTextElement("Value", ShortestText(value));
    xml.writeTextElement("Frequency", ShortestText(frequency));
}

void Roots(QXmlStreamWriter& xml, const char* element, const std::vector<Complex>& roots) {
    int number = 0;
    for (const Complex& root : roots) {
        xml.writeStartElement(element);
        xml.writeAttribute("number", QString::number(number++));
        xml.writeTextElement("Real", ShortestText(root.real()));
        xml.writeTextElement("Imaginary", ShortestText(root.imag()));
        xml.writeEndElement();
    }
}

// "+1.234567890e+02": signed, ten significant digits, as SAC files write their numbers.
QString SacNumber(double value) {
    QString text = QString::number(value, 'e', 9);
    if (!text.startsWith('-'))
        text.prepend('+');
    return text;
}

} // namespace

QString ShortestText(double value) {
    // QString::number ignores the user's locale, so the decimal separator is a point, as XML
    // readers expect.
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

// a0 and stageGain are evaluated at the same frequency, the one the files state beside them. A
// stage gain of 400 V s/m with 1000 counts per volt gives a sensitivity of 400000 counts s/m; with
// countsPerVolt 0 the sensitivity remains 400 V s/m.
ResponseFigures FiguresOf(const ChannelResponse& r) {
    ResponseFigures f;
    f.pz = TransducerPolesZeros(r.transducer.f0, r.transducer.damping);
    f.a0 = NormalizationFactor(f.pz, r.normalizationFrequency);
    f.stageGain = std::abs(TransducerResponse(r.transducer, r.normalizationFrequency));
    f.sensitivity = r.countsPerVolt > 0 ? f.stageGain * r.countsPerVolt : f.stageGain;
    return f;
}

QByteArray StationXmlDocument(const ChannelResponse& r, const QDateTime& created) {
    const ResponseFigures f = FiguresOf(r);
    const double fn = r.normalizationFrequency;
    const bool digitizer = r.countsPerVolt > 0;

    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(2);
    xml.writeStartDocument();
    // Declared before the root starts so that the declaration lands on the root element; the
    // children, written without a namespace, then inherit it.
    xml.writeDefaultNamespace(Namespace);
    xml.writeStartElement(Namespace, "FDSNStationXML");
    xml.writeAttribute("schemaVersion", "1.2");
    xml.writeTextElement("Source", Software);
    xml.writeTextElement("Module", Software);
    xml.writeTextElement("Created", Timestamp(created));

    xml.writeStartElement("Network");
    xml.writeAttribute("code", r.codes.network);
    xml.writeStartElement("Station");
    xml.writeAttribute("code", r.codes.station);
    // The calibration does not know where the instrument stands: the required position
    // is written as 0 for the user to fill in.
    xml.writeTextElement("Latitude", "0");
    xml.writeTextElement("Longitude", "0");
    xml.writeTextElement("Elevation", "0");
    xml.writeStartElement("Site");
    xml.writeTextElement("Name", r.codes.station);
    xml.writeEndElement(); // Site

    xml.writeStartElement("Channel");
    xml.writeAttribute("code", r.codes.channel);
    xml.writeAttribute("locationCode", r.codes.location);
    xml.writeTextElement("Latitude", "0");
    xml.writeTextElement("Longitude", "0");
    xml.writeTextElement("Elevation", "0");
    xml.writeTextElement("Depth", "0");
    xml.writeStartElement("Sensor");
    xml.writeTextElement("Description", r.sensorDescription);
    xml.writeEndElement(); // Sensor

    xml.writeStartElement("Response");
    Gain(xml, "InstrumentSensitivity", f.sensitivity, fn);
    Units(xml, "InputUnits", "m/s", "Velocity in meters per second");
    // The overall sensitivity ends at the last stage's output, so its unit must follow the same
    // test that decides whether stage 2 is written.
    if (digitizer)
        Units(xml, "OutputUnits", "count", "Digital counts");
    else
        Units(xml, "OutputUnits", "V", "Volts");
    xml.writeEndElement(); // InstrumentSensitivity

    xml.writeStartElement("Stage");
    xml.writeAttribute("number", "1");
    xml.writeStartElement("PolesZeros");
    Units(xml, "InputUnits", "m/s", "Velocity in meters per second");
    Units(xml, "OutputUnits", "V", "Volts");
    xml.writeTextElement("PzTransferFunctionType", "LAPLACE (RADIANS/SECOND)");
    xml.writeTextElement("NormalizationFactor", ShortestText(f.a0));
    xml.writeTextElement("NormalizationFrequency", ShortestText(fn));
    Roots(xml, "Zero", f.pz.zeros);
    Roots(xml, "Pole", f.pz.poles);
    xml.writeEndElement(); // PolesZeros
    Gain(xml, "StageGain", f.stageGain, fn);
    xml.writeEndElement(); // StageGain
    xml.writeEndElement(); // Stage

    // Stage 2 takes in the volts that stage 1 gives out. Its Coefficients hold only units and
    // type, so it acts as a plain factor, and the product of both stage gains equals
    // InstrumentSensitivity.
    if (digitizer) {
        xml.writeStartElement("Stage");
        xml.writeAttribute("number", "2");
        xml.writeStartElement("Coefficients");
        Units(xml, "InputUnits", "V", "Volts");
        Units(xml, "OutputUnits", "count", "Digital counts");
        xml.writeTextElement("CfTransferFunctionType", "DIGITAL");
        xml.writeEndElement(); // Coefficients
        Gain(xml, "StageGain", r.countsPerVolt, fn);
        xml.writeEndElement(); // StageGain
        xml.writeEndElement(); // Stage
    }

    xml.writeEndElement(); // Response
    xml.writeEndElement(); // Channel
    xml.writeEndElement(); // Station
    xml.writeEndElement(); // Network
    xml.writeEndElement(); // FDSNStationXML
    xml.writeEndDocument();
    return bytes;
}

QByteArray SacPolesZerosDocument(const ChannelResponse& r, const QDateTime& created) {
    const ResponseFigures f = FiguresOf(r);
    const bool digitizer = r.countsPerVolt > 0;
    // Displacement input: the velocity response times s, one zero more at the origin.
    std::vector<Complex> zeros = f.pz.zeros;
    zeros.push_back(Complex(0, 0));
    // A0 stays the factor of the velocity response: the added zero at the origin is itself the
    // step from displacement to velocity, so no further scaling enters.
    const double constant = f.a0 * f.sensitivity;

    QString text;
    // Padding to 18 characters, the width of the longest labels, aligns the colons. Passing both
    // texts to one arg call keeps a %1 or %2 inside a description from being replaced.
    auto line = [&text](const QString& label, const QString& value) {
        text += QStringLiteral("* %1: %2\n").arg(label.leftJustified(18), value);
    };
    const QString rule = QStringLiteral("* **********************************\n");
    text += rule;
    line("NETWORK   (KNETWK)", r.codes.network);
    line("STATION    (KSTNM)", r.codes.station);
    line("LOCATION   (KHOLE)", r.codes.location);
    line("CHANNEL   (KCMPNM)", r.codes.channel);
    line("CREATED", Timestamp(created));
    line("DESCRIPTION", r.sensorDescription);
    line("INPUT UNIT", "M");
    line("OUTPUT UNIT", digitizer ? "COUNTS" : "V");
    line("INSTTYPE", r.sensorDescription);
    // These gains and A0 refer to velocity although the input unit above is displacement; only the
    // zeros and CONSTANT below describe displacement.
    line("INSTGAIN", SacNumber(f.stageGain) + " (V/M/S)");
    line("SENSITIVITY", SacNumber(f.sensitivity) + (digitizer ? " (COUNTS/M/S)" : " (V/M/S)"));
    line("A0", SacNumber(f.a0));
    line("NORMALIZATION", SacNumber(r.normalizationFrequency) + " (HZ)");
    text += rule;
    text += QStringLiteral("ZEROS\t%1\n").arg(zeros.size());
    for (const Complex& z : zeros)
        text += QStringLiteral("\t%1\t%2\n").arg(SacNumber(z.real()), SacNumber(z.imag()));
    text += QStringLiteral("POLES\t%1\n").arg(f.pz.poles.size());
    for (const Complex& p : f.pz.poles)
        text += QStringLiteral("\t%1\t%2\n").arg(SacNumber(p.real()), SacNumber(p.imag()));
    text += QStringLiteral("CONSTANT\t%1\n").arg(SacNumber(constant));
    return text.toUtf8();
}

bool WriteFileAtomically(const QString& path, const QByteArray& data, QString& error) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return false;
    }
    // A failed write returns -1 and a partial one a smaller count; both differ from the size.
    if (file.write(data) != data.size()) {
        error = QStringLiteral("%1: %2").arg(path, file.errorString());
        file.cancelWriting();
        return false;
    }
    // Buffered data may reach the disk only here, so success is known only after commit. Returning
    // without it discards the temporary file.
    if (!file.commit()) {
        error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}
