// Copying the results: every entry and result of the last successful computation, as
// aligned plain text for reading and as tab-separated values for a spreadsheet.

#include "window/Quavindo1.h"

#include "calibration/Quavindo_Header.h"
#include "calibration/Quavindo_Proc.h"
#include "toolkit/TApplication.h"

#include <QAction>
#include <QClipboard>
#include <QDateTime>
#include <QGuiApplication>
#include <QKeySequence>
#include <QMimeData>

#include <algorithm>

namespace {

// Keeps the last computation as rows of name and value and puts them on the clipboard on request.
// ForgetResults empties the rows when a computation begins, KeepResults fills them from the
// calibration variables and the labels once it has succeeded, and CopyResults formats a copy of
// them in two ways. The rows are finished text, so later typing in the entry boxes does not alter
// them; the chosen damping alone is read at the moment of copying.
const QString kTabSeparatedValues = QStringLiteral("text/tab-separated-values");

// A value as the window shows it, without the blanks that align it there.
QString Shown(double value) {
    return QString::fromStdString(RealToText(value)).trimmed();
}

// Takes the text already on the label, so the copied figure has the same digits as the one in the
// window.
QString Shown(const TLabel* label) {
    return label->text().trimmed();
}

// Compares doubles exactly, which works for the named constants themselves but not for a value
// computed to be near them. Whatever equals neither of the first two reads as "1.0".
QString DampingText(double damping) {
    if (damping == Damping05)
        return QStringLiteral("0.5");
    if (damping == Damping707)
        return QStringLiteral("0.707");
    return QStringLiteral("1.0");
}

using Rows = std::vector<std::pair<QString, QString>>;

// Both records go through here, so their rows keep the same order and wording and differ only in
// the prefix, as in "Open coil: first amplitude" and "Damped: first amplitude".
void AddRecord(Rows& rows, const QString& record, double a1, double ax, int32_t n1, int32_t nx,
               double time) {
    rows.emplace_back(record + QStringLiteral(": first maximum number"), QString::number(n1));
    rows.emplace_back(record + QStringLiteral(": second maximum number"), QString::number(nx));
    rows.emplace_back(record + QStringLiteral(": first amplitude"), Shown(a1));
    rows.emplace_back(record + QStringLiteral(": second amplitude"), Shown(ax));
    rows.emplace_back(record + QStringLiteral(": time between the maxima [s]"), Shown(time));
}

// The quantities left-aligned, the values right-aligned, in two columns.
QString PlainText(const Rows& rows) {
    // Two passes are needed, since the widest entries must be known before the first line is
    // padded. With names of 4 and 10 characters and values of 16 and 8, each line gets 12 + 16 =
    // 28 characters. The columns line up only in a fixed-width font.
    qsizetype nameWidth = 0;
    qsizetype valueWidth = 0;
    for (const auto& [name, value] : rows) {
        nameWidth = std::max(nameWidth, name.size());
        valueWidth = std::max(valueWidth, value.size());
    }
    QString text;
    for (const auto& [name, value] : rows)
        text += name.leftJustified(nameWidth + 2) + value.rightJustified(valueWidth) + u'\n';
    return text;
}

// Nothing is quoted or escaped, so a name or value must not contain a tab or a line break.
QString TabSeparated(const Rows& rows) {
    QString text;
    for (const auto& [name, value] : rows)
        text += name + u'\t' + value + u'\n';
    return text;
}

} // namespace

void TQuavindoForm::AddCopyCommands() {
    // One action serves the shortcut and all three context menus; the form owns it.
    auto* copy = new QAction(QStringLiteral("Copy results"), this);
    copy->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    copy->setShortcutContext(Qt::WindowShortcut);
    connect(copy, &QAction::triggered, this,
            [this] { TApplication::Instance().HandleUserEvent([this] { CopyResults(); }); });
    addAction(copy);
    // With this policy Qt builds the context menu from the group's own list of actions.
    for (TGroupBox* group : {ResultGroupBox, DampingGroupBox, ResistorGroupBox}) {
        group->addAction(copy);
        group->setContextMenuPolicy(Qt::ActionsContextMenu);
    }
}

void TQuavindoForm::ForgetResults() {
    keptResults_.clear();
    // Assuming failure from the start means that a computation which breaks off anywhere needs no
    // clean-up to get the right message in CopyResults.
    computationFailed_ = true; // until KeepResults says otherwise
}

void TQuavindoForm::KeepResults() {
    computationFailed_ = false;
    // Showing the results again for the other resistor application keeps the date of the
    // computation.
    const QString date =
        keptResults_.empty()
            ? QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"))
            : keptResults_.front().second;
    Rows rows;
    // Must stay the first row, because the date is read back from the front when results are kept
    // again.
    rows.emplace_back(QStringLiteral("Date"), date);
    if (PendulumRadioButton->Checked()) {
        rows.emplace_back(QStringLiteral("Instrument"), QStringLiteral("pendulum"));
        rows.emplace_back(QStringLiteral("Inertial moment Ks [kg*m²]"), Shown(Ks));
        rows.emplace_back(QStringLiteral("Reduced pendulum length l [m]"), Shown(L0));
        rows.emplace_back(QStringLiteral("Seismic mass ms = Ks / l² [kg]"), Shown(ms));
    } else {
        rows.emplace_back(QStringLiteral("Instrument"), QStringLiteral("geophone"));
        rows.emplace_back(QStringLiteral("Seismic mass ms [kg]"), Shown(ms));
    }
    rows.emplace_back(QStringLiteral("Coil resistance Rs [Ohms]"), Shown(Rs));
    AddRecord(rows, QStringLiteral("Open coil"), A1Open, AxOpen, N1Open, NxOpen, TxOpen);
    rows.emplace_back(QStringLiteral("Damped: damping resistor Rd [Ohms]"), Shown(Rd));
    AddRecord(rows, QStringLiteral("Damped"), A1Damp, AxDamp, N1Damp, NxDamp, TxDamp);
    rows.emplace_back(QStringLiteral("Natural period Ts [s]"), Shown(Ts));
    // Read from the labels, as are Ds0, Gs and the table values below, so the window must show the
    // new results before KeepResults is called.
    rows.emplace_back(QStringLiteral("Natural frequency fs [Hz]"), Shown(fsLabel));
    rows.emplace_back(QStringLiteral("Damping with the coil open Ds0"), Shown(Ds0Label));
    rows.emplace_back(QStringLiteral("Damping with the resistor DsRd"), Shown(DsRd));
    rows.emplace_back(QStringLiteral("Generator constant Gs [Vs/m]"), Shown(GsLabel));
    const std::pair<double, const TLabel*> resistors[] = {
        {Damping05, Rd05Label}, {Damping707, Rd07Label}, {Damping1, Rd1Label}};
    for (const auto& [damping, label] : resistors)
        rows.emplace_back("Damping resistor for damping " + DampingText(damping) + " [Ohms]",
                          Shown(label));
    const std::pair<double, const TLabel*> gains[] = {
        {Damping05, Gs05Label}, {Damping707, Gs07Label}, {Damping1, Gs1Label}};
    for (const auto& [damping, label] : gains)
        rows.emplace_back("Geophone gain for damping " + DampingText(damping) + " [Vs/m]",
                          Shown(label));
    // Must stay the last row, because CopyResults inserts the chosen damping just before it.
    rows.emplace_back(QStringLiteral("Resistor application"), ParallelRadioButton->Checked()
                                                                  ? ParallelRadioButton->text()
                                                                  : VelkarnRadioButton->text());
    keptResults_ = std::move(rows);
}

void TQuavindoForm::CopyResults() {
    if (keptResults_.empty()) {
        StatusBar->SetSimpleText(computationFailed_
                                     ? QStringLiteral(" No results to copy: the last "
                                                      "computation failed")
                                     : QStringLiteral(" No results to copy yet: enter both "
                                                      "records first"));
        return;
    }
    // Works on a copy; inserting into keptResults_ would add another damping row with each use of
    // the command.
    Rows rows = keptResults_;
    // The rows are not empty here, so end() - 1 is valid.
    rows.emplace(rows.end() - 1, QStringLiteral("Chosen damping"), DampingText(DampChoice));
    auto* copied = new QMimeData;
    copied->setText(PlainText(rows));
    // UTF-8 carries characters such as ², which lie outside ASCII. A program that pastes can
    // choose between this form and the plain text.
    copied->setData(kTabSeparatedValues, TabSeparated(rows).toUtf8());
    // The clipboard takes ownership of the data, so it must not be deleted here.
    QGuiApplication::clipboard()->setMimeData(copied);
}
