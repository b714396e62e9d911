#pragma once
// Type-ahead in lists, trees and drop-down lists: letters typed within the keyboard input
// interval of each other add to the search, a longer pause starts a new one. Letters
// pressed close together (by the keys' own times) go on with the search even when a busy
// program gets round to them later, so "Light Munich Malt" typed quickly finds that row
// even when the program lags behind the keyboard.
class QApplication;

// Installs the measure for the whole application, once.
void InstallKeyTimedTypeAhead(QApplication &app);
