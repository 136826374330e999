// A picture of fitted records: each record's samples, its picked extremes and the fitted
// curve, one panel per record, drawn with QPainter on a QImage and saved as PNG.
#pragma once

#include "analysis/DecayFit.h"
#include "analysis/Record.h"

#include <QImage>
#include <QString>
#include <vector>

struct PlotPanel {
    QString title;
    const Record* record = nullptr;
    const DecayFit* fit = nullptr;
};

// The picture. Texts are drawn only when a QGuiApplication runs, since fonts need one.
QImage DrawFitPlot(const std::vector<PlotPanel>& panels);

// Draws and saves as PNG; false when the file cannot be written.
bool WriteFitPlot(const QString& path, const std::vector<PlotPanel>& panels);
