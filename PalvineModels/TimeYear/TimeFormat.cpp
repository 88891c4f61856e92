#include "PalvineModels/TimeYear/TimeFormat.h"

namespace palvine {

QString TimeFormat::integer(qint64 value, bool grouped) const
{
    QLocale locale = m_locale;
    QLocale::NumberOptions options = locale.numberOptions();
    if (grouped)
        options &= ~QLocale::NumberOptions(QLocale::OmitGroupSeparator);
    else
        options |= QLocale::OmitGroupSeparator;
    locale.setNumberOptions(options);
    return locale.toString(value);
}

QString TimeFormat::percent(double value) const
{
    QLocale locale = m_locale;
    locale.setNumberOptions(locale.numberOptions() & ~QLocale::NumberOptions(QLocale::OmitGroupSeparator));
    return locale.toString(value, 'f', 1);
}

} // namespace palvine
