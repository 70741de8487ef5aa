# shellcheck shell=dash
# Sourced (not run) by the scripts that run the service over the test SQL Server endpoint
# (tests/wire): an estate's head-office and store databases are served through TDS, its common
# database stays embedded. Runs from the repository's root.

# wire_serve BUILD ESTATE NAME...: makes a served database of each ESTATE/NAME.db (the SQL Server
# schema, loaded with the file's rows) in ESTATE/wire, starts BUILD's endpoint on them and points
# every service row of the estate at it, by database name. The endpoint's log (its trace of every
# request when KORVANE_WIRE_TRACE is set) goes to ESTATE/wire/endpoint.log. WIRE_DELAY_MS, when
# set, holds each of its replies that long. Sets WIRE_PID and WIRE_PORT.
wire_serve() {
    local build=$1 estate=$2 name tries=0
    shift 2
    mkdir -p "$estate/wire"
    for name in "$@"; do
        set -- "$@" --create "$name=schema/sqlserver/korvane.sql" --load "$name=$estate/$name.db"
        shift
    done
    "$build/tests/wire/korvane-wire" --dir "$estate/wire" --delay-ms "${WIRE_DELAY_MS:-0}" "$@" >"$estate/wire/port" 2>"$estate/wire/endpoint.log" &
    WIRE_PID=$!
    while [ ! -s "$estate/wire/port" ]; do
        tries=$((tries + 1))
        if [ "$tries" -gt 300 ] || ! kill -0 "$WIRE_PID" 2>/dev/null; then
            echo "the wire endpoint did not start:" >&2
            cat "$estate/wire/endpoint.log" >&2
            return 1
        fi
        sleep 0.1
    done
    WIRE_PORT=$(cat "$estate/wire/port")
    sqlite3 "$estate/common.db" "UPDATE vcServicesIC SET
        LocDBConnector = 'MSSQL', LocDBHost = '127.0.0.1,$WIRE_PORT', LocDBDBase = replace(LocDBDBase, '.db', ''),
        LocDBUser = 'korvane', LocDBPswd = 'secret',
        RemDBConnector = 'MSSQL', RemDBHost = '127.0.0.1,$WIRE_PORT', RemDBDBase = replace(RemDBDBase, '.db', ''),
        RemDBUser = 'korvane', RemDBPswd = 'secret'"
}

# wire_stop: ends the endpoint wire_serve started.
wire_stop() {
    kill "$WIRE_PID" 2>/dev/null || true
    wait "$WIRE_PID" 2>/dev/null || true
}

# wire_restore ESTATE NAME...: copies the served databases back over ESTATE/NAME.db and points the
# service rows at the embedded files again.
wire_restore() {
    local estate=$1 name
    shift
    for name in "$@"; do
        cp "$estate/wire/$name.sqlite" "$estate/$name.db"
    done
    sqlite3 "$estate/common.db" "UPDATE vcServicesIC SET
        LocDBConnector = 'SQLite', LocDBHost = 'localhost', LocDBDBase = LocDBDBase || '.db',
        LocDBUser = '', LocDBPswd = '',
        RemDBConnector = 'SQLite', RemDBHost = 'localhost', RemDBDBase = RemDBDBase || '.db',
        RemDBUser = '', RemDBPswd = ''"
}
