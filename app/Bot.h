#pragma once
// The bot (--bot): plays levels from the start menu as a player would, through the bot's body
// (app/BotBody.h), and writes one JSON line a level and a summary line on standard output.
#include "app/Options.h"

namespace app {

class Automation;
class AutomationHost;

/// Plays options.botFirst to options.botLast; 0 when every level was won, 1 otherwise.
int RunBot(const Options& options, Automation& automation, AutomationHost& host);

}  // namespace app
