// Which of SDL's sound backends the output plays through, and under what
// name the sound server lists it.
//
// SDL's PulseAudio backend is used when it starts: it plays right on
// PulseAudio and on PipeWire's PulseAudio server alike. SDL's own PipeWire
// backend marks its stream to be processed always, and PipeWire 0.3.65 leaves
// such a stream silent once it has moved to a sink that was idle, as it does
// when the user makes that sink the default; a plain PipeWire player that
// asks for the same is silenced the same way. Where PulseAudio's backend
// does not start (no server speaks its protocol), SDL's own order of
// backends applies. A backend the user names in SDL_AUDIODRIVER is used as
// named, with no other tried after it.
//
// Threads: called with the output's lock held, like every SDL audio call of
// this layer.
#pragma once

namespace media {

// Starts SDL's audio subsystem on the backend above; false when none starts.
// Each true return is paired with SDL_QuitSubSystem(SDL_INIT_AUDIO).
bool StartAudio();

}  // namespace media
