/*
 * The aim is recalculated from the current positions on each call, with nothing stored in between.
 */
#include "adventure/enemy/head_look.h"

using namespace platform;

void headLook::Update() { transform()->LookAt(*player); }

void headLook::Describe(ClassBuilder& c) { c.Field("player", &headLook::player); }

