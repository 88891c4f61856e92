#pragma once

#include <QCoro/QCoroTask>

namespace palvine {

// Runs `task` to its end without anyone awaiting it: for work that must finish even when its starter
// goes away (ending a lease, an action whose owner guards itself). Failures end it quietly; the work
// reports what matters through its own state.
void detach(QCoro::Task<void> task);

} // namespace palvine
