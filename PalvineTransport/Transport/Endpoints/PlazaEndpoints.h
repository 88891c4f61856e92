#pragma once

#include "PalvineModels/Plaza/PlazaBlockedAuthor.h"
#include "PalvineModels/Plaza/PlazaLike.h"
#include "PalvineModels/Plaza/PlazaShare.h"
#include "PalvineModels/Plaza/PlazaShelf.h"
#include "PalvineModels/Plaza/PlazaWork.h"
#include "Platform/Async/CancellationToken.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

namespace palvine {

class PalvineClient;

// The plaza: browse, read, like and report published companions, block authors, share a companion.
// Got from `client.plaza()`; it holds the client weakly, so a call ends as cancelled once the client
// is gone.
class PlazaEndpoints {
public:
    explicit PlazaEndpoints(PalvineClient& client) : m_client(&client) {}

    // A closed plaza browses as no shelf.
    QCoro::Task<std::optional<PlazaShelf>> shelf(QString category, QString sort, qint64 page,
                                                 CancellationToken token = {}) const;
    QCoro::Task<PlazaWork> work(QString id, CancellationToken token = {}) const;
    QCoro::Task<PlazaLike> setLike(QString workID, bool liked, CancellationToken token = {}) const;
    // An empty note is left out; a long one is cut to 500 characters.
    QCoro::Task<void> report(QString id, QString reason, QString note, CancellationToken token = {}) const;
    QCoro::Task<QList<PlazaBlockedAuthor>> blockedAuthors(CancellationToken token = {}) const;
    // `authorHandle` must be a textual UUID.
    QCoro::Task<void> setBlock(QString authorHandle, bool blocked, CancellationToken token = {}) const;
    QCoro::Task<PlazaShare> share(QString petID, CancellationToken token = {}) const;
    QCoro::Task<PlazaShare> publishShare(QString petID, bool likenessConsent, CancellationToken token = {}) const;
    QCoro::Task<PlazaShare> withdrawShare(QString petID, CancellationToken token = {}) const;

private:
    QPointer<PalvineClient> m_client;
};

} // namespace palvine
