// The kind of arithmetic fault that a piece of calibration code raised, for test tables.
#pragma once

#include "calibration/FloatFault.h"

#include <QMetaType>
#include <QtTest>

enum class FaultKind { None, InvalidOp, ZeroDivide, Overflow };
Q_DECLARE_METATYPE(FaultKind)

namespace QTest {
template <> inline char* toString(const FaultKind& kind) {
    switch (kind) {
    case FaultKind::None:
        return qstrdup("no fault");
    case FaultKind::InvalidOp:
        return qstrdup("invalid operation");
    case FaultKind::ZeroDivide:
        return qstrdup("division by zero");
    case FaultKind::Overflow:
        return qstrdup("overflow");
    }
    return qstrdup("?");
}
} // namespace QTest

// Runs `action` and tells which fault, if any, it raised.
template <typename Action> FaultKind FaultOf(Action&& action) {
    try {
        action();
    } catch (const EInvalidOp&) {
        return FaultKind::InvalidOp;
    } catch (const EZeroDivide&) {
        return FaultKind::ZeroDivide;
    } catch (const EOverflow&) {
        return FaultKind::Overflow;
    }
    return FaultKind::None;
}
