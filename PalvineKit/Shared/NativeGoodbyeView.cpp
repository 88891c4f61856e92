#include "PalvineKit/Shared/NativeGoodbyeView.h"

#include "PalvineKit/ViewKit/NativeButton.h"
#include "PalvineKit/ViewKit/NativeButtonBody.h"
#include "PalvineKit/ViewKit/NativeCard.h"
#include "PalvineKit/ViewKit/NativeCreationStyle.h"
#include "PalvineKit/ViewKit/NativeInlineFailure.h"
#include "PalvineKit/ViewKit/NativeLanguageModifier.h"
#include "PalvineKit/ViewKit/NativeReadingSurface.h"
#include "PalvineKit/ViewKit/NativeSheets.h"
#include "PalvineKit/ViewKit/NativeText.h"
#include "PalvineKit/ViewKit/NativeUIPage.h"
#include "PalvineKit/ViewKit/ViewEnvironment.h"
#include "PalvineModels/Text/NativeCopy.h"

#include <QVBoxLayout>

namespace palvine {

NativeGoodbyeView::NativeGoodbyeView(QString name, Remove remove, std::function<void()> dismiss, QWidget* parent)
    : QWidget(parent), m_name(std::move(name)), m_remove(std::move(remove)), m_dismiss(std::move(dismiss)),
      m_page(new NativeUIPage(m_style.pageInset))
{
    setObjectName(QStringLiteral("goodbye.page"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_page);
    rebuild();
    NativeLanguageModifier::apply(this, [this] {
        if (m_error)
            m_error = ViewEnvironment::text("shell.parity_goodbye_failed");
        rebuild();
    });
}

QCoro::Task<void> NativeGoodbyeView::confirm()
{
    if (!m_state.begin())
        co_return;
    const QPointer<NativeGoodbyeView> self(this);
    const Remove remove = m_remove;
    const auto dismiss = m_dismiss;
    m_error.reset();
    rebuild();
    bool removed = false;
    try {
        if (remove)
            co_await remove();
        removed = true;
    } catch (...) {
    }
    // A removal that went through is done even when this page went away meanwhile: the companion is gone.
    if (!self) {
        co_return;
    }
    m_state.complete(removed);
    if (!removed)
        m_error = ViewEnvironment::text("shell.parity_goodbye_failed");
    rebuild();
    if (removed && dismiss)
        dismiss();
}

void NativeGoodbyeView::rebuild()
{
    if (m_body) {
        m_body->hide();
        m_body->setParent(nullptr);
        m_body->deleteLater();
    }
    const bool deleting = m_state.phase == NativeGoodbyeState::Phase::deleting;
    m_body = new QWidget;
    auto* column = new QVBoxLayout(m_body);
    // Room around the card for its shadow, which its parent paints: its sides and the deeper bottom.
    const int shadowSide = qRound(NativeReadingSurface::shadowMargin / 2);
    column->setContentsMargins(shadowSide, 0, shadowSide, qRound(NativeReadingSurface::shadowMargin));
    column->setSpacing(16);
    auto* title =
        new NativeText(NativeCopy::format(QStringLiteral("shell.parity_goodbye_title"),
                                          {{QStringLiteral("name"), m_name}}, ViewEnvironment::shared().locale()),
                       NativeTypography(NativeTextRole::title, true, m_style.titlePoints));
    title->setObjectName(QStringLiteral("goodbye.title"));
    title->setTextFormat(Qt::PlainText);
    title->setWraps(true);
    column->addWidget(title);

    auto* section = new NativeUICard;
    auto* loss = new NativeText(ViewEnvironment::text("shell.parity_goodbye_loss"),
                                NativeTypography(NativeTextRole::body, true, m_style.lossPoints));
    loss->setWraps(true);
    section->addWidget(loss);
    if (m_error) {
        auto* failure = new NativeInlineFailure(*m_error);
        failure->setObjectName(QStringLiteral("goodbye.failure"));
        section->addWidget(failure);
    }
    if (deleting) {
        auto* loading = new NativeText(ViewEnvironment::text("native.loading"),
                                       NativeTypography(NativeTextRole::callout, false, m_style.loadingPoints));
        loading->setObjectName(QStringLiteral("goodbye.loading"));
        // Not coloured: the page's own ink, which follows the scheme like the texts around it.
        loading->setForeground([](const NativeEnvironmentValues& env) { return NativeCreationStyle::ink(env.scheme); });
        section->addWidget(loading);
    }
    auto* confirmButton = new NativeButton(ViewEnvironment::text("shell.parity_goodbye_confirm"));
    confirmButton->setObjectName(QStringLiteral("goodbye.confirm"));
    confirmButton->setStyle(NativeSecondaryButtonStyle{});
    confirmButton->setEnabled(!deleting);
    connect(confirmButton, &QAbstractButton::clicked, this,
            [this] { [](QCoro::Task<void> work) -> QCoro::Task<void> { co_await std::move(work); }(confirm()); });
    section->addWidget(confirmButton);
    auto* cancel = new NativeButton(ViewEnvironment::text("shell.cancel"));
    cancel->setObjectName(QStringLiteral("goodbye.cancel"));
    cancel->setEnabled(!deleting);
    connect(cancel, &QAbstractButton::clicked, this, [this] {
        if (m_dismiss)
            m_dismiss();
    });
    section->addWidget(cancel);
    column->addWidget(section);
    column->addStretch(1);
    m_page->column()->addWidget(m_body);

    for (QWidget* ancestor = parentWidget(); ancestor; ancestor = ancestor->parentWidget())
        if (auto* host = qobject_cast<NativeSheetHost*>(ancestor)) {
            host->setBlocksDismissal(deleting);
            break;
        }
}

} // namespace palvine
