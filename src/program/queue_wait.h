#pragma once

namespace program {

// Installs how a print of the main window's run waits for room in a full printer queue
// (platform::printer::setQueueWait): in the batch run a line naming the slip and the wait, at the first slip of the
// run that waits at its queue, and a wait that a stop signal ends; in the window the wait in the progress box,
// which answers the clerk meanwhile and whose stop button ends it. Either way the slip waited for is not printed when
// the wait is ended.
void installQueueWait();

// While a print of the window waits for room, its slip is held as the job has it: the boxes read-only, the other
// controls of the slip disabled, and the keys that would act on it dropped (the window's key preview asks this).
bool printWaitHoldsSlip();

} // namespace program
