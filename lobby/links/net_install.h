#pragma once
// Plugs the network services into the program: the game model's view of stored network games, the
// front end's account records, the password scrambling, the profile's password, the launch mode
// and scenario titles they need, the game screen's network side, and the scenario check of the
// data store. Uninstall takes them back and releases the data store, whose
// destruction writes its id lists.
void InstallNetServices();
void UninstallNetServices();
