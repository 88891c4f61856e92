#pragma once

class QLayout;
class QWidget;

namespace palvine {

// Views of the chat rebuild their rows when their state changes, often from inside a click on one
// of those rows: rows are taken out at once and deleted once the event that removed them is done.
void discardLater(QWidget* widget);
// Empties `layout` that way (nested layouts included).
void clearLayout(QLayout* layout);

} // namespace palvine
