/*
 * Both hooks are empty, as there is no host state to manage.
 */
#include "drivers/serial_psp.h"

void SerialInit() {}

void SerialExit() {}
