#pragma once

#include "PalvineModels/Catalogue/CatalogTemplate.h"
#include "Platform/Async/TaskHandle.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

#include <functional>

class QVBoxLayout;
#include <optional>

namespace palvine {

class PalvineClient;

// The sizes of the first-companion page.
struct NativeFirstCompanionIntroStyle {
    double spacing = 16;
    double coverWidth = 72;
    double coverHeight = 88;
    double lineSpacing = 6;
    double linePoints = 15;
};

// The page of a signed-in account without a companion: the empty state with a button to meet a
// first companion, up to four official companions from the catalogue as cards, and a row to create
// one's own. Meeting and creating are the host's.
class NativeFirstCompanionIntro : public QWidget {
    Q_OBJECT
public:
    NativeFirstCompanionIntro(PalvineClient* client, std::function<void(std::optional<QString>)> meet,
                              std::function<void()> create, QWidget* parent = nullptr);

    // Never throws.
    QCoro::Task<void> load(CancellationToken token = {});
    const QList<CatalogTemplate>& officials() const { return m_officials; }
    const std::optional<QString>& failure() const { return m_failure; }

protected:
    void showEvent(QShowEvent* event) override;
    // The page canvas in the scheme in force.
    void paintEvent(QPaintEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void rebuild();
    QWidget* officialCard(const CatalogTemplate& official);

    NativeFirstCompanionIntroStyle m_style;
    QPointer<PalvineClient> m_client;
    std::function<void(std::optional<QString>)> m_meet;
    std::function<void()> m_create;
    QList<CatalogTemplate> m_officials;
    std::optional<QString> m_failure;
    QWidget* m_body = nullptr;
    QVBoxLayout* m_column;
    TaskHandle m_load{this};
};

} // namespace palvine
