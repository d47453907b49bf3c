#include "roomimport/room_files.h"
