// The one application object, constructed before the entry runs.
#include "app/player_app.h"

CPlayerApp theApp;
