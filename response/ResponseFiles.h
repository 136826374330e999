// The calibrated response as the files that seismology software reads: FDSN StationXML
// 1.2 and SAC poles and zeros.
#pragma once

#include "response/VelocityResponse.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

struct ChannelCodes {
    QString network = QStringLiteral("XX");
    QString station = QStringLiteral("CAL");
    QString location;
    QString channel = QStringLiteral("HHZ");
};

// One channel's response: the transducer, the frequency at which it is normalized, and
// the digitizer's counts per volt (none when 0).
struct ChannelResponse {
    ChannelCodes codes;
    VelocityResponse transducer;
    double normalizationFrequency = 0;
    double countsPerVolt = 0;
    QString sensorDescription; // what was calibrated and how the resistor is fitted
};

// The figures both files are made of.
struct ResponseFigures {
    PolesZeros pz;
    double a0 = 0;          // normalization factor at the normalization frequency
    double stageGain = 0;   // |H| of the transducer there [V s/m]
    double sensitivity = 0; // stage gain times counts per volt, when there is a digitizer
};
ResponseFigures FiguresOf(const ChannelResponse& r);

// A StationXML document with one network, station and channel: stage 1 the transducer
// (m/s to V, poles and zeros in rad/s), stage 2 the digitizer (V to counts) when given.
QByteArray StationXmlDocument(const ChannelResponse& r, const QDateTime& created);

// SAC poles and zeros for displacement input [m]: one zero more at the origin than the
// velocity response, CONSTANT = A0 × sensitivity, after the usual comment header.
QByteArray SacPolesZerosDocument(const ChannelResponse& r, const QDateTime& created);

// Writes the file through a temporary one that replaces it only once complete: a failed
// or interrupted write leaves any earlier file as it was. `error` names the file.
bool WriteFileAtomically(const QString& path, const QByteArray& data, QString& error);

// Shortest text that reads back as the same double.
QString ShortestText(double value);
