// The program's resource set, which its application object installs.
#pragma once

#include "platform/framework/resources.h"

const ResourceSet& MorvaneResources();
