// The sound handles' start and stop (sound.cpp): the audio output opened
// with the volume in force at Init, every sound released at Shutdown.
#pragma once

namespace platform::internal {

void InitSound();
void ShutdownSound();

}  // namespace platform::internal
