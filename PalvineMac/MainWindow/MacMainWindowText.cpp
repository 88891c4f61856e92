#include "PalvineMac/MainWindow/MacMainWindowText.h"

#include "PalvineModels/Text/NativeCopy.h"

namespace palvine {

QString localizedMacText(const QString& key)
{
    // The application's "mac." texts live in the one text store beside the shared copy.
    const QString locale = NativeCopy::locale();
    return NativeCopy::contains(key, locale) ? NativeCopy::text(key, locale) : key;
}

} // namespace palvine
