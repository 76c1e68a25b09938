#pragma once

#include <QString>

// The values the program logged on with, kept for the whole run. Filled by the
// log-in (MaakVerbinding) and read by the access rights, the automatic backup
// copy, the about box and the database administration tool.

inline QString Databasebestand; // the file name as the user gave it, not the connection string
inline QString Servernaam;      // the server part of the name last composed; empty for a local file
inline QString Gebruikersnaam;
inline QString Wachtwoord; // never logged or shown
inline QString SqlRol;
inline int Gebruikersnummer = 0;
inline int AutoLogon = 0;     // 1: log on from KV.ini without the dialog
inline int LogonComplete = 0; // 1: the dialog shows the user and password boxes
