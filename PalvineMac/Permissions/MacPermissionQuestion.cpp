#include "PalvineMac/Permissions/MacPermissionQuestion.h"

#include "PalvineKit/ViewKit/NativeButton.h"
#include "PalvineKit/ViewKit/NativeButtonBody.h"
#include "PalvineKit/ViewKit/NativeCreationStyle.h"
#include "PalvineKit/ViewKit/NativeText.h"
#include "PalvineKit/ViewKit/ViewEnvironment.h"
#include "PalvineModels/Text/NativeCopy.h"

#include <QCoro/QCoroSignal>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include <memory>

namespace palvine {

namespace {

struct PermissionQuestionStyle {
    int width = 380;
    int padding = 24;
    int spacing = 10;
    int buttonSpacing = 10;
    int buttonsTop = 12;
};

} // namespace

MacPermissionQuestion::MacPermissionQuestion(const QString& question, const QString& detail, QWidget* parent)
    : QDialog(parent), m_allow(new NativeButton(NativeCopy::text("mac.permission.allow"), this)),
      m_refuse(new NativeButton(NativeCopy::text("mac.permission.dontAllow"), this))
{
    const PermissionQuestionStyle style;
    setObjectName(QStringLiteral("mac.permission"));
    setWindowTitle(QStringLiteral("Palvine"));
    setFixedWidth(style.width);
    auto* title = new NativeText(question, NativeTypography(NativeTextRole::headline), this);
    title->setWordWrap(true);
    auto* body = new NativeText(detail, NativeTypography(NativeTextRole::callout), this);
    body->setWordWrap(true);
    m_allow->setObjectName(QStringLiteral("mac.permission.allow"));
    m_allow->setStyle(PrimaryButtonStyle{});
    m_refuse->setObjectName(QStringLiteral("mac.permission.dontAllow"));
    m_refuse->setStyle(NativeSecondaryButtonStyle{});
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(style.buttonSpacing);
    buttons->addStretch(1);
    buttons->addWidget(m_refuse);
    buttons->addWidget(m_allow);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(style.padding, style.padding, style.padding, style.padding);
    column->setSpacing(style.spacing);
    column->addWidget(title);
    column->addWidget(body);
    column->addSpacing(style.buttonsTop);
    column->addLayout(buttons);
    connect(m_allow, &NativeButton::clicked, this, &QDialog::accept);
    connect(m_refuse, &NativeButton::clicked, this, &QDialog::reject);
    connect(&ViewEnvironment::shared(), &ViewEnvironment::changed, this, qOverload<>(&QWidget::update));
}

void MacPermissionQuestion::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), NativeCreationStyle::paper(ViewEnvironment::shared().colorScheme()));
}

QCoro::Task<bool> MacPermissionQuestion::ask(QString question, QString detail)
{
    auto dialog = std::make_unique<MacPermissionQuestion>(question, detail);
    const QPointer<MacPermissionQuestion> shown(dialog.get());
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    const int result = co_await qCoro(shown.data(), &QDialog::finished);
    co_return shown&& result == QDialog::Accepted;
}

std::function<QCoro::Task<bool>()> MacPermissionQuestion::notificationsPrompt()
{
    return [] {
        return ask(NativeCopy::text("mac.permission.notifications.question"),
                   NativeCopy::text("mac.permission.notifications.detail"));
    };
}

} // namespace palvine
