#pragma once

#include <QString>
#include <QWidget>

#include <optional>
#include <utility>

class QTextEdit;

namespace palvine {

// One exchange on the room stage: the user's last line as a small capsule and the companion's reply
// bubble under it, the reply revealed in step with the spoken reply, or a typing indicator while the
// companion thinks; then an optional hint and the reply's cards. Shows what it is given, keeps nothing.
class NativeStageExchange : public QWidget {
    Q_OBJECT
public:
    struct Style {
        int spacing = 8;
        int maximumWidth = 320;
        double userPoints = 12;
        int userPaddingH = 10;
        int userPaddingV = 5;
        double replyPoints = 14;
        double lineSpacing = 4.7;
        double hintPoints = 12;
        int bubblePaddingH = 16;
        int bubblePaddingV = 12;
        double largeRadius = 20;
        double smallRadius = 8;
        int typingHeight = 20;
        double restingDotsOpacity = 0.6;
        double restOpacity = 0.75;
    };

    // `cards` becomes the exchange's child; none shows no cards.
    NativeStageExchange(std::optional<QString> userLine, std::optional<QString> text, bool thinking,
                        std::optional<double> progress, std::optional<QString> hint, QWidget* cards = nullptr,
                        QWidget* parent = nullptr);

    // The revealed part and the rest: the progress (clamped to 0...1) of the text's user-perceived
    // characters, rounded half up; no progress reveals everything.
    static std::pair<QString, QString> revealSplit(const QString& text, std::optional<double> progress);

private:
    Style m_style;
};

} // namespace palvine
