# Sourced: the environment of the paced sound card's daemon and clients, for
# the card whose folder SONVELO_PACED_CARD names (see paced-card.sh).
export XDG_RUNTIME_DIR=$SONVELO_PACED_CARD/run PULSE_RUNTIME_PATH=$SONVELO_PACED_CARD/run
export PULSE_STATE_PATH=$SONVELO_PACED_CARD/state PULSE_SERVER=unix:$SONVELO_PACED_CARD/run/native
export PULSE_CONFIG_PATH=$SONVELO_PACED_CARD/conf PULSE_CLIENTCONFIG=$SONVELO_PACED_CARD/conf/client.conf
# Wine's driver asks for about 30 ms of buffering, so any hiccup would insert silence.
export PULSE_LATENCY_MSEC=${PULSE_LATENCY_MSEC:-200}
