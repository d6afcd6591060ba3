#pragma once

// The user's application-data folder, where the game keeps what belongs to this user and not
// to a save game (the storefront's records, the crash markers): $XDG_DATA_HOME when it is an
// absolute path, else $HOME/.local/share.

// The folder into out (size bytes), without a trailing '/'. False, logged, with out empty,
// when neither variable names an absolute folder or the path does not fit.
bool gcGetUserDataFolder(char* out, int size);
