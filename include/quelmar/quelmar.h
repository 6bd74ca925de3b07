/* Local tone mapping for a camera stack: everything that a host needs. */
#ifndef QUELMAR_QUELMAR_H
#define QUELMAR_QUELMAR_H

#include "firmware.h"
#include "if2.h"
#include "if3.h"
#include "sync.h"

#endif
