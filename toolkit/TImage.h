// A picture area. It shows either a picture loaded from a file or the bitmap of its
// drawing canvas (the picture, once one is loaded), unscaled from its top-left corner and
// clipped to its size.
#pragma once

#include "TCanvas.h"

#include <QImage>
#include <QWidget>

#include <memory>
#include <stdexcept>

class TImage : public QWidget {
  public:
    explicit TImage(QWidget* parent);
    ~TImage() override;

    // The drawing canvas. Its bitmap is created on first access with the control's size
    // at that moment.
    TCanvas* Canvas();

    // Loads a JPEG picture, replacing the one shown. A relative name is found from the
    // current working directory. The file is outside input, so it is checked before it is
    // decoded: only a regular file is opened (a FIFO, a device or a socket is refused from
    // its status alone, without waiting), and it must be a complete JPEG file of at most
    // 8 MiB whose header gives at most four times the control's size in each direction and
    // at most 100 scans. A failure throws EFOpenError naming the file's full path and the
    // cause (the system's reason, not a regular file, empty, not a JPEG picture,
    // truncated, too large, too many scans, corrupt); the control then shows no picture,
    // so that no picture of an earlier load stands for the one that failed.
    // `builtIn`, when given, names the program's own copy of the picture (a Qt resource):
    // it is loaded only when no file of the name exists. A file that is there but cannot
    // be read is reported all the same, so that a user's own picture is never silently
    // replaced.
    void LoadPicture(const QString& fileName, const QString& builtIn = QString());
    const QImage& Picture() const { return picture_; }

    bool Visible() const { return isVisibleTo(parentWidget()); }
    void SetVisible(bool visible) { setVisible(visible); }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    std::unique_ptr<TCanvas> canvas_;
    QImage picture_;
    bool repaintRequested_ = false; // an update() is pending for the canvas's changes
};

// A picture file that could not be opened or read.
class EFOpenError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};
