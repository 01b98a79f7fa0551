"""The stage the end-to-end checks run on: an X server, a sound server with a
recorder on its output, an accessibility bus, wave files of pure tones, and
the program started among them as a user starts it."""
