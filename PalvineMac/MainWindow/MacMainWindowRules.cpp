#include "PalvineMac/MainWindow/MacMainWindowRules.h"

#include <algorithm>

namespace palvine {

std::optional<ColorScheme> MacMainWindowRules::appearance(const QString& setting)
{
    if (setting == QLatin1String("dark"))
        return ColorScheme::dark;
    if (setting == QLatin1String("light"))
        return ColorScheme::light;
    return std::nullopt;
}

std::optional<bool> MacMainWindowRules::inspectorAfterWidth(double previousWidth, double width, bool first,
                                                            bool fullscreen)
{
    if (fullscreen)
        return std::nullopt;
    if (first)
        return width >= inspectorThreshold;
    if (previousWidth >= inspectorThreshold && width < inspectorThreshold)
        return false;
    return std::nullopt;
}

double MacMainWindowRules::titleBarToolbarMaximumWidth(double windowWidth)
{
    return std::max(windowWidth - 360, 278.0);
}

namespace {

MacMainWindowRules::SheetFrame largeSheet(QSizeF window, double floor, double ceiling, double heightCeiling)
{
    MacMainWindowRules::SheetFrame frame;
    const double w = window.width();
    if (w - 32 >= 0)
        frame.width = std::min(std::max(w - 180, floor), std::min(ceiling, w - 32));
    frame.height = std::min(std::max(window.height() - 32, 0.0), heightCeiling);
    return frame;
}

} // namespace

MacMainWindowRules::SheetFrame MacMainWindowRules::inboxSheet(QSizeF window)
{
    return largeSheet(window, 820, 1100, 720);
}

MacMainWindowRules::SheetFrame MacMainWindowRules::catalogueSheet(QSizeF window)
{
    return largeSheet(window, 860, 1150, 850);
}

QString MacMainWindowRules::badgeText(int count)
{
    if (count < 1)
        return {};
    return count > 99 ? QStringLiteral("99+") : QString::number(count);
}

bool MacMainWindowRules::isPersonKit(const QString& kit)
{
    return kit.startsWith(QLatin1String("human")) || kit.startsWith(QLatin1String("memorial"));
}

QPainterPath MacMainWindowRules::desktopSymbol(const QRectF& rect)
{
    const auto p = [&rect](double x, double y) {
        return QPointF((x + rect.x()) * rect.width() / 24, (y + rect.y()) * rect.height() / 24);
    };
    QPainterPath path;
    path.moveTo(p(3, 20));
    path.lineTo(p(21, 20));
    path.moveTo(p(6, 20));
    path.lineTo(p(6, 15));
    path.cubicTo(p(6, 7.5), p(18, 7.5), p(18, 15));
    path.lineTo(p(18, 20));
    path.moveTo(p(8.5, 10.2));
    path.lineTo(p(7, 6));
    path.lineTo(p(10.3, 8.4));
    path.moveTo(p(15.5, 10.2));
    path.lineTo(p(17, 6));
    path.lineTo(p(13.7, 8.4));
    for (const double x : {9.5, 13.5}) {
        const QPointF corner = p(x, 14.5);
        const QPointF far = p(x + 1, 15.5);
        path.addEllipse(QRectF(corner, far));
    }
    return path;
}

QString MacMainWindowRules::refreshKey(const RefreshKeyInput& input)
{
    return QStringList{
        input.userID.value_or(QString()), input.unsettled ? QStringLiteral("true") : QStringLiteral("false"),
        input.companionIDs.join(QLatin1Char(',')), input.active ? QStringLiteral("true") : QStringLiteral("false")}
        .join(QLatin1Char('-'));
}

} // namespace palvine
