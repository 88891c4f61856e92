#include "PalvineKit/ViewKit/ViewEnvironment.h"
#include "PalvineMac/AppModel/MacAppModel.h"
#include "PalvineMac/MainWindow/MacWindowContext.h"
#include "PalvineMac/RoomView/RoomView.h"
#include "PalvineMedia/Arrival/CompanionArrival.h"
#include "PalvineMedia/Playback/CompanionPlaybackCore.h"

namespace palvine {

RoomStagePredicates::Facts RoomView::stageFacts() const
{
    RoomStagePredicates::Facts facts;
    if (!m_model || !m_context)
        return facts;
    facts.ownsPlayback = ownsPlayback();
    // Room skills and the welcome voice are not part of the application yet: never performing.
    facts.changingScene = m_model->changingScene();
    facts.sending = m_model->sending();
    if (m_core) {
        facts.coreActive = m_core->isActive();
        facts.currentSlot = m_core->current();
        facts.tripAway = m_core->isTripAway();
        facts.tripTransition = m_core->isTripTransition();
        facts.currentKind = m_core->currentKind();
        facts.arrivalInProgress = m_core->arrival().isInProgress();
    }
    facts.boardGame = m_boardGame.has_value();
    facts.goodnight = m_goodnight;
    facts.gymExercise = m_gymExercise.has_value();
    facts.playPresented = m_context->playPresented();
    facts.lifePage = m_lifePage.has_value();
    facts.playTrayPresented = m_context->playTrayPresented();
    facts.reduceMotion = ViewEnvironment::values(this).reduceMotion;
    facts.bondKnownAndOn = m_model->lifeFeatures() && m_model->lifeFeatures()->bond;
    // The room's composer and voice conversation live in the conversation half.
    facts.photoPresented = m_photoPresented;
    facts.composerPlay = m_composerPlay;
    // The window counts as active while it shows and is not minimised.
    facts.sceneActive = isVisible() && !window()->isMinimized();
    return facts;
}

double RoomView::mediaFocalX() const
{
    return m_model ? RoomStagePredicates::mediaFocalX(RoomStagePredicates::filmedScene(m_model->detail())) : 0.5;
}

QList<QUrl> RoomView::scenePosterURLs() const
{
    if (!m_model)
        return {};
    return RoomStagePredicates::scenePosterURLs(m_model->detail(), tripActive(), m_model->configuration().baseURL);
}

QList<QUrl> RoomView::companionCoverURLs() const
{
    if (!m_model)
        return {};
    std::optional<QString> listed;
    if (m_model->selectedID()) {
        for (const MacCompanion& companion : m_model->companions()) {
            if (companion.id() == *m_model->selectedID()) {
                if (companion.value.template_)
                    listed = companion.value.template_->coverUrl;
                break;
            }
        }
    }
    return RoomStagePredicates::companionCoverURLs(m_model->detail(), listed, tripActive(),
                                                   m_model->configuration().baseURL);
}

} // namespace palvine
