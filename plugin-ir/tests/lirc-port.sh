# Sourced by the LIRC tests: a loopback port no one listens on, for this test's own
# lircd, told to the plug-in through RANLOWE_LIRC_PORT (wine hands the variable on
# to the Windows programs the test starts). Tests of two runs side by side, or of
# one run in parallel, so never meet on LIRC's fixed port.
RANLOWE_LIRC_PORT=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
export RANLOWE_LIRC_PORT
