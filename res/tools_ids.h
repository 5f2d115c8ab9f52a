// Resource ids of the tools windows.
#pragma once
