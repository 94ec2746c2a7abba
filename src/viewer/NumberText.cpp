#include "NumberText.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace viewer {

namespace {

// The user's locale without thousands separators, in output and input.
QLocale BoxLocale() {
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    return locale;
}

QLocale PlainLocale() {
    QLocale locale = QLocale::c();
    locale.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    return locale;
}

// Digits with an optional sign: a number even when it does not fit.
std::optional<long long> SaturatedInteger(const QString& AText) {
    static const QRegularExpression digits(QStringLiteral("^([+-]?)[0-9]+$"));
    const QRegularExpressionMatch match = digits.match(AText);
    if (!match.hasMatch()) return std::nullopt;
    return match.captured(1) == QLatin1String("-") ? std::numeric_limits<long long>::min()
                                                    : std::numeric_limits<long long>::max();
}

}  // namespace

QString FormatInteger(long long AValue) { return BoxLocale().toString(static_cast<qlonglong>(AValue)); }

QString FormatFloat(double AValue) {
    const QLocale locale = BoxLocale();
    // A value that rounds to zero shows without a minus sign.
    if (std::round(AValue * 1000.0) == 0.0) AValue = 0.0;
    QString text = locale.toString(AValue, 'f', 3);
    const QString zero = locale.zeroDigit();
    const qsizetype point = text.lastIndexOf(locale.decimalPoint());
    if (point < 0) return text;
    qsizetype keep = text.size();
    const qsizetype minimum = point + locale.decimalPoint().size() + zero.size();
    while (keep - zero.size() >= minimum && QStringView(text).sliced(keep - zero.size(), zero.size()) == zero)
        keep -= zero.size();
    text.truncate(keep);
    return text;
}

std::optional<long long> ParseInteger(const QString& AText) {
    const QString text = AText.trimmed();
    bool ok = false;
    qlonglong value = BoxLocale().toLongLong(text, &ok);
    if (!ok) value = PlainLocale().toLongLong(text, &ok);
    if (ok) return value;
    return SaturatedInteger(text);
}

std::optional<double> ParseFloat(const QString& AText) {
    const QString text = AText.trimmed();
    bool ok = false;
    double value = BoxLocale().toDouble(text, &ok);
    if (!ok) value = PlainLocale().toDouble(text, &ok);
    if (!ok || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::string SettingsFloatText(double AValue) {
    if (AValue == 0.0) AValue = 0.0;  // no "-0"
    return QString::number(AValue, 'g', 15).toStdString();
}

}  // namespace viewer
