#include "PalvineKit/ViewKit/NativeRows.h"

#include "PalvineKit/ViewKit/NativeCreationStyle.h"
#include "PalvineKit/ViewKit/NativeShapes.h"
#include "PalvineKit/ViewKit/NativeSymbols.h"
#include "PalvineKit/ViewKit/NativeText.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace palvine {

NativeUISymbolTile::NativeUISymbolTile(const QString& symbol, const QString&, QWidget* parent)
    : QWidget(parent), m_symbol(symbol)
{
    setFixedSize(32, 32);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    ViewEnvironment::track(this);
}

void NativeUISymbolTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const NativeEnvironmentValues env = ViewEnvironment::values(this);
    const double size = std::min(32.0, NativeTypography::scaledMetric(20, env.typeSize));
    NativeSymbols::paint(painter, m_symbol, QRectF(16 - size / 2, 16 - size / 2, size, size),
                         NativeCreationStyle::ink(env.scheme));
}

NativeCardHeader::NativeCardHeader(const QString& title, const QString& symbol, const QString& channel, QWidget* parent)
    : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setSpacing(12);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new NativeUISymbolTile(symbol, channel, this));
    auto* text = new NativeText(title, NativeTypography(NativeTextRole::footnote, true), this);
    text->setWraps(true);
    text->setAccessibleDescription(QStringLiteral("heading"));
    row->addWidget(text, 1);
}

NativeNavigationRow::NativeNavigationRow(const QString& title, std::optional<QString> detail, const QString&,
                                         bool external, std::optional<NativeIllustrationName> illustration,
                                         QWidget* parent)
    : QAbstractButton(parent), m_external(external)
{
    setText(title);
    setFocusPolicy(Qt::StrongFocus);
    auto* row = new QHBoxLayout(this);
    row->setSpacing(12);
    row->setContentsMargins(0, 6, 0, 6);
    if (illustration)
        row->addWidget(new NativeIllustration(*illustration, 40, true, this));
    auto* column = new QVBoxLayout;
    column->setSpacing(4);
    m_title = new NativeText(title, NativeTypography(NativeTextRole::headline, true), this);
    m_title->setWraps(true);
    m_detail = new NativeText(QString(), NativeTypography(NativeTextRole::callout, true), this);
    m_detail->setWraps(true);
    column->addWidget(m_title);
    column->addWidget(m_detail);
    row->addLayout(column, 1);
    m_chevron = new NativeSymbolView(trailingSymbol(), 13, QSizeF(16, 16), this);
    row->addWidget(m_chevron);
    for (QWidget* child : findChildren<QWidget*>())
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
    setDetail(std::move(detail));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    connect(&ViewEnvironment::shared(), &ViewEnvironment::changed, this, [this] {
        m_chevron->setColor(NativeCreationStyle::mutedInk(ViewEnvironment::values(this).scheme));
        update();
    });
    m_chevron->setColor(NativeCreationStyle::mutedInk(ViewEnvironment::values(this).scheme));
}

QString NativeNavigationRow::trailingSymbol() const
{
    return m_external ? QStringLiteral("arrow.up.right") : QStringLiteral("chevron.right");
}

void NativeNavigationRow::setDetail(std::optional<QString> detail)
{
    const bool shown = detail && !detail->isEmpty();
    m_detail->setText(shown ? *detail : QString());
    m_detail->setVisible(shown);
    setAccessibleName(shown ? text() + QStringLiteral(", ") + *detail : text());
}

QSize NativeNavigationRow::sizeHint() const
{
    const QSize natural = QAbstractButton::sizeHint().expandedTo(layout()->sizeHint());
    return {natural.width(), std::max(56, natural.height())};
}

void NativeNavigationRow::paintEvent(QPaintEvent*)
{
    if (!hasFocus())
        return;
    QPainter painter(this);
    NativeShapes::strokeInside(painter, QRectF(rect()), 12,
                               NativeCreationStyle::warmRed(ViewEnvironment::values(this).scheme), 2);
}

} // namespace palvine
