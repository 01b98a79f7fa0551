// The standard streams, opened on /dev/null where the program was started
// without them (`morvane 2>&-`, or a launcher that closes them). Otherwise
// the first files the program opens take their numbers, and whatever a
// library writes to its stderr lands there: the sound libraries' complaints
// went into the display connection and froze the window for good.
#pragma once

void OpenMissingStandardStreams();
