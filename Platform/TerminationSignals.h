#pragma once

#include <QObject>

class QSocketNotifier;

namespace palvine {

// Turns SIGTERM and SIGINT into a clean end of the event loop: the signal handler only writes a byte
// to a socket pair, and the main thread ends the application when it reads it. Windows are asked to
// close first, but a window that refuses (one that hides instead) does not keep the program alive.
// A second signal while the program winds down has its default effect.
class TerminationSignals : public QObject {
    Q_OBJECT
public:
    // Installs the handlers once per process, for the life of the application object, which must exist.
    static void install();

signals:
    void received(int signalNumber);

private:
    explicit TerminationSignals(QObject* parent);
    ~TerminationSignals() override;

    void drain();

    QSocketNotifier* m_notifier = nullptr;
};

} // namespace palvine
