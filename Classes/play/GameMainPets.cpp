// Pets in play. No pet acts yet: the check after each landing is where their
// skills will be rolled.
#include "play/GameMain.h"

void GameMain::checkPets() {}
