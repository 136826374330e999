// One calibration of quavindo-calc: the entries as texts, read with the window's number
// grammar and checked as the window checks a record, computed by the calibration
// library, and shown with the window's display texts.
#pragma once

#include "calibration/InputResistance.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The entry columns, named as in a table header and matched in the option values.
namespace Column {
inline constexpr const char* Id = "id";
inline constexpr const char* Mass = "mass";
inline constexpr const char* Moment = "moment";
inline constexpr const char* Length = "length";
inline constexpr const char* Coil = "coil";
inline constexpr const char* Resistor = "resistor";
// A1, Ax, N1, Nx and T of the open-coil record, then of the damped record.
inline constexpr const char* OpenA1 = "open_A1";
inline constexpr const char* OpenAx = "open_Ax";
inline constexpr const char* OpenN1 = "open_N1";
inline constexpr const char* OpenNx = "open_Nx";
inline constexpr const char* OpenT = "open_T";
inline constexpr const char* DampedA1 = "damped_A1";
inline constexpr const char* DampedAx = "damped_Ax";
inline constexpr const char* DampedN1 = "damped_N1";
inline constexpr const char* DampedNx = "damped_Nx";
inline constexpr const char* DampedT = "damped_T";
// Optional channel codes of a row's response file.
inline constexpr const char* Network = "network";
inline constexpr const char* Station = "station";
inline constexpr const char* Location = "location";
inline constexpr const char* Channel = "channel";
} // namespace Column

// The entry columns by number, in the order of the names above from Mass to DampedT.
enum class Entry {
    Mass,
    Moment,
    Length,
    Coil,
    Resistor,
    OpenA1,
    OpenAx,
    OpenN1,
    OpenNx,
    OpenT,
    DampedA1,
    DampedAx,
    DampedN1,
    DampedNx,
    DampedT,
};
inline constexpr int EntryCount = 15;

// The column name of an entry, and the entry of a column name (none for id and codes).
const char* ColumnOf(Entry entry);
std::optional<Entry> EntryOfColumn(std::string_view column);

// The texts of one calibration; an entry that is not given has none.
class EntryTexts {
  public:
    EntryTexts() = default;
    // Texts by column name.
    EntryTexts(std::initializer_list<std::pair<std::string_view, std::string>> texts);

    void Set(Entry entry, std::string text);
    bool Given(Entry entry) const { return given_[Index(entry)]; }
    // The text, empty when not given.
    const std::string& Text(Entry entry) const { return texts_[Index(entry)]; }

  private:
    static size_t Index(Entry entry) { return static_cast<size_t>(entry); }
    std::array<std::string, EntryCount> texts_;
    std::array<bool, EntryCount> given_ = {};
};

// The instrument and the two records, as numbers.
struct Entries {
    bool pendulum = false;
    double ms = 0, Ks = 0, L0 = 0, Rs = 0, Rd = 0;
    double A1Open = 0, AxOpen = 0, TxOpen = 0;
    int32_t N1Open = 0, NxOpen = 0;
    double A1Damp = 0, AxDamp = 0, TxDamp = 0;
    bool dampedTimeGiven = false; // the damped record's time is shown again, never used
    int32_t N1Damp = 0, NxDamp = 0;
};

// A text that is not an entry: the column, the text, and the 1-based position of the first
// character that breaks the number form (0 when the text is a number but out of range).
struct EntryError {
    std::string column;
    std::string text;
    int32_t position = 0;
    std::string reason;
};

// Reads the texts of the columns that the instrument type uses. Numbers follow the
// window's grammar; maximum numbers must be integers in the window's spin-box ranges.
// A number too large for a double is an arithmetic fault (EOverflow), as in the window.
std::optional<EntryError> ReadEntries(const EntryTexts& texts, Entries& entries);

// The three target dampings in the order in which they are shown.
inline constexpr int TargetCount = 3;
extern const double TargetDampings[TargetCount];
extern const char* const TargetNames[TargetCount];    // "0.5", "0.707", "1.0"
extern const char* const TargetSuffixes[TargetCount]; // "05", "07", "1"

// The target dampings with the recorder's input resistance.
struct LoadedTarget {
    TargetLoad parallel;  // resistor in parallel with the recorder and the gain left
    TargetLoad amplifier; // the amplifier's input resistor, the gain Gs
};

// The results of one calibration; every real as its value and as its display text.
struct Calibration {
    double ms = 0, Ts = 0, fs = 0, Ds0 = 0, DsRd = 0, Gs = 0;
    double Rd[TargetCount] = {};
    double Gain[TargetCount] = {}; // Gs05, Gs07, Gs1

    std::string TsText, fsText, Ds0Text, DsRdText, GsText;
    std::string RdText[TargetCount];
    std::string ParallelGainText[TargetCount];
    std::string AmplifierGainText[TargetCount];

    // With the recorder's input resistance.
    std::optional<double> RI;
    LoadedCalibration loaded;
    LoadedTarget loadedTargets[TargetCount];
    std::string RIText, hmText, loadedGsText;
    std::string loadedRdText[TargetCount];   // resistor beside the recorder, or why none
    std::string loadedGainText[TargetCount]; // the gain left with it
    std::string loadedRinText[TargetCount];  // amplifier input resistor, or why none
};

// What became of one calibration: its results, or the reason it has none.
struct CalibrationOutcome {
    bool ok = false;
    std::string error; // one line, for standard error
    Calibration results;
};

// The window's readiness test of both records, then the computation with the window's
// steps. A fault names itself and the quantity being computed.
CalibrationOutcome Calibrate(const Entries& entries, std::optional<double> inputResistance);

// Display text of a target with the recorder: the number, or the words why there is none.
std::string LoadedResistorText(const TargetLoad& t);
std::string LoadedGainText(const TargetLoad& t);
