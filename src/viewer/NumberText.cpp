#include "NumberText.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace viewer {

namespace {

// What the settings boxes show in full: up to 99999999.999.
constexpr qsizetype kLongestFixedText = 12;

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

// The boxes show plain digits and a plain minus sign with the locale's
// decimal separator, so that what they show reads back in any locale.
QString FormatInteger(long long AValue) { return PlainLocale().toString(static_cast<qlonglong>(AValue)); }

QString FormatFloat(double AValue) {
    // A value that rounds to zero shows without a minus sign.
    if (std::round(AValue * 1000.0) == 0.0) AValue = 0.0;
    QString text = PlainLocale().toString(AValue, 'f', 3);
    while (text.endsWith(QLatin1Char('0')) && text.indexOf(QLatin1Char('.')) < text.size() - 2) text.chop(1);
    // A number too long for a box shows four significant digits and its
    // exponent: "1.235e+290".
    if (text.size() > kLongestFixedText) text = PlainLocale().toString(AValue, 'g', 4);
    return text.replace(QLatin1Char('.'), BoxLocale().decimalPoint());
}

std::optional<long long> ParseInteger(const QString& AText) {
    const QString text = AText.trimmed();
    bool ok = false;
    qlonglong value = BoxLocale().toLongLong(text, &ok);
    if (!ok) value = PlainLocale().toLongLong(text, &ok);
    if (ok) return value;
    return SaturatedInteger(text);
}

namespace {

std::optional<double> Finite(double AValue, bool AOk) {
    if (!AOk || !std::isfinite(AValue)) return std::nullopt;
    return AValue;
}

}  // namespace

std::optional<double> ParseBoxFloat(const QString& AText) {
    QString text = AText.trimmed();
    const QLocale locale = BoxLocale();
    bool ok = false;
    const double native = locale.toDouble(text, &ok);
    if (ok) return Finite(native, ok);
    // Plain digits with the locale's separator, as the box shows them.
    const QString point = locale.decimalPoint();
    if (point != QLatin1String(".")) {
        if (text.contains(QLatin1Char('.'))) return std::nullopt;
        text.replace(point, QStringLiteral("."));
    }
    const double plain = PlainLocale().toDouble(text, &ok);
    return Finite(plain, ok);
}

std::optional<double> ParseSettingsFloat(const QString& AText) {
    const QString text = AText.trimmed();
    bool ok = false;
    const double plain = PlainLocale().toDouble(text, &ok);
    if (ok) return Finite(plain, ok);
    return ParseBoxFloat(text);
}

std::string SettingsFloatText(double AValue) {
    if (AValue == 0.0) AValue = 0.0;  // no "-0"
    return QString::number(AValue, 'g', 15).replace(QLatin1Char('.'), BoxLocale().decimalPoint()).toStdString();
}

}  // namespace viewer
