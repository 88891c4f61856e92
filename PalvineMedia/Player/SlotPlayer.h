#pragma once

#include <QImage>
#include <QObject>
#include <QString>
#include <QUrl>

#include <memory>

namespace palvine {

// One video player of a playback slot: it plays one local clip file at a time and hands out the
// frame to paint. The slot keeps its player for life; a new clip replaces the current item.
class SlotPlayer : public QObject {
    Q_OBJECT
public:
    enum class ItemStatus { none, loading, ready, failed };

    using QObject::QObject;
    ~SlotPlayer() override = default;

    // Replaces the current item; an empty path leaves the player without an item. The new item
    // starts paused at time zero.
    virtual void replaceItem(const QString& localFile) = 0;
    // The same for an address the caller has already vetted; players that only read local files
    // take file addresses and leave the player empty for others.
    virtual void replaceItem(const QUrl& address)
    {
        replaceItem(address.isLocalFile() ? address.toLocalFile() : QString());
    }
    virtual bool hasItem() const = 0;
    virtual ItemStatus itemStatus() const = 0;

    // play() starts at rate 1 (or the rate set last when above 0); pause() makes the rate 0.
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual bool isPlaying() const = 0;
    virtual double rate() const = 0;
    // A rate above 0 plays at that rate; 0 pauses.
    virtual void setRate(double rate) = 0;

    virtual void setMuted(bool muted) = 0;
    virtual bool isMuted() const = 0;

    // Seconds; NaN when unknown.
    virtual double currentTime() const = 0;
    virtual double duration() const = 0;

    // Goes back to time zero without a gap when the item has just reached its end.
    virtual void seekToStart() = 0;
    // Goes to `seconds` into the item, kept within it; a later pass still starts at time zero.
    virtual void seek(double seconds) = 0;

    // True once the current item's first frame is ready to paint.
    virtual bool isReadyForDisplay() const = 0;
    // The frame to paint now, premultiplied; null when there is none.
    virtual QImage currentFrame() const = 0;

signals:
    void frameChanged();
    // The current item played to its end.
    void reachedEnd();
    void statusChanged();
};

// Makes the slot players of a playback core; tests hand in a factory of fakes.
class SlotPlayerFactory {
public:
    virtual ~SlotPlayerFactory() = default;
    virtual std::unique_ptr<SlotPlayer> makePlayer() = 0;
};

} // namespace palvine
