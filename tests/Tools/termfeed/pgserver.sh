#!/usr/bin/env bash
# Starts or stops a throw-away PostgreSQL server (Termfeed and Stratum tests).
#   pgserver.sh start STATEFILE   initdb in a private temporary folder, start on
#                                 a free loopback port, write the state file
#   pgserver.sh stop STATEFILE    stop the server and remove its folder
#   pgserver.sh halt STATEFILE    stop the server, keeping its folder
#   pgserver.sh resume STATEFILE  start a halted server again on its port
# As root the server runs as the unprivileged user "nobody" (initdb refuses
# root). The state file holds shell assignments: PGDIR, PGPORT, PGSOCK.
# With PGSERVER_TLS=1 the server also speaks TLS with a certificate for
# "localhost" from a throw-away authority; PGCA names the authority's
# certificate and PGOTHERCA an unrelated one that the server's fails; the
# server sends the authority's certificate with its own.
set -euo pipefail
cmd=${1:?start or stop}
state=$(realpath -m "${2:?state file}")

bindir=""
for d in $(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V -r); do
  if [[ -x $d/initdb && -x $d/pg_ctl ]]; then bindir=$d; break; fi
done
if [[ -z $bindir ]]; then
  bindir=$(dirname "$(command -v initdb 2>/dev/null || echo /nonexistent/initdb)")
fi
if [[ ! -x $bindir/initdb || ! -x $bindir/pg_ctl ]]; then
  echo "pgserver: initdb/pg_ctl not found under /usr/lib/postgresql/*/bin (package postgresql)" >&2
  exit 1
fi

# As root: an unprivileged owner for the server, "nobody" or a system user of our own.
owner=""
if [[ $(id -u) -eq 0 ]]; then
  owner=nobody
  if ! id "$owner" >/dev/null 2>&1; then
    owner=termfeedpg
    id "$owner" >/dev/null 2>&1 || useradd --system --no-create-home --shell /usr/sbin/nologin "$owner"
  fi
fi

as_owner() {
  if [[ -z $owner ]]; then
    "$@"
  elif command -v runuser >/dev/null 2>&1; then
    runuser -u "$owner" -- "$@"
  else
    setpriv --reuid="$owner" --regid="$(id -g "$owner")" --clear-groups -- "$@"
  fi
}

stop() {
  [[ -f $state ]] || return 0
  cd /
  # shellcheck disable=SC1090
  source "$state"
  if [[ -n ${PGDIR:-} && -d $PGDIR ]]; then
    as_owner "$bindir/pg_ctl" -D "$PGDIR/data" -m immediate -w stop >/dev/null 2>&1 || true
    rm -rf "$PGDIR"
  fi
  rm -f "$state"
}

if [[ $cmd == stop ]]; then stop; exit 0; fi
if [[ $cmd == halt || $cmd == resume ]]; then
  cd /
  # shellcheck disable=SC1090
  source "$state"
  if [[ $cmd == halt ]]; then
    as_owner "$bindir/pg_ctl" -D "$PGDIR/data" -m fast -w stop >/dev/null
  else
    as_owner "$bindir/pg_ctl" -D "$PGDIR/data" -w -t 60 -l "$PGDIR/server.log" -o "$PGOPTS" start >/dev/null
  fi
  exit 0
fi
[[ $cmd == start ]] || { echo "pgserver: unknown command $cmd" >&2; exit 2; }
stop

# As root the folder lies in /tmp, which the server's owner can always reach.
base=${TMPDIR:-/tmp}
[[ -n $owner ]] && base=/tmp
dir=$(mktemp -d "$base/termfeed-pg.XXXXXX")
chmod 700 "$dir"
[[ -n $owner ]] && chown "$owner" "$dir"
# The server's owner may not reach the caller's folder.
cd "$dir"
as_owner mkdir -p "$dir/sock"

tls_options=""
if [[ ${PGSERVER_TLS:-0} == 1 ]]; then
  tls=$dir/tls
  mkdir -p "$tls"
  (
    cd "$tls"
    openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=Test CA" -keyout ca.key -out ca.crt
    openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=Other CA" -keyout other.key -out other-ca.crt
    openssl req -newkey rsa:2048 -nodes -subj "/CN=localhost" -keyout server.key -out server.csr
    printf 'subjectAltName=DNS:localhost,IP:127.0.0.1\n' >san.ext
    openssl x509 -req -in server.csr -CA ca.crt -CAkey ca.key -CAcreateserial -days 2 -extfile san.ext -out server.crt
    # The server sends its authority after its own certificate.
    cat ca.crt >>server.crt
  ) >"$dir/tls.log" 2>&1 || { cat "$dir/tls.log" >&2; rm -rf "$dir"; exit 1; }
  chmod 600 "$tls/server.key"
  [[ -n $owner ]] && chown "$owner" "$tls/server.key" "$tls/server.crt"
  tls_options="-c ssl=on -c ssl_cert_file=$tls/server.crt -c ssl_key_file=$tls/server.key"
fi

as_owner "$bindir/initdb" -D "$dir/data" -U postgres -E UTF8 --locale=C \
  --auth-local=trust --auth-host=scram-sha-256 >"$dir/initdb.log" 2>&1 || {
  cat "$dir/initdb.log" >&2; rm -rf "$dir"; exit 1; }

port_in_use() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }

started=""
for attempt in 1 2 3 4 5 6 7 8; do
  port=$(( 20000 + (RANDOM * 32768 + RANDOM) % 40000 ))
  port_in_use "$port" && continue
  options="-p $port -k $dir/sock -c listen_addresses=127.0.0.1 -c fsync=off -c log_statement=all $tls_options"
  if as_owner "$bindir/pg_ctl" -D "$dir/data" -w -t 60 -l "$dir/server.log" -o "$options" start >/dev/null 2>&1; then
    started=$port; break
  fi
done
if [[ -z $started ]]; then
  echo "pgserver: the server did not start" >&2
  cat "$dir/server.log" >&2 || true
  rm -rf "$dir"; exit 1
fi

# The tests' login; its password holds the characters a connection string
# must quote.
if ! "$bindir/psql" -h "$dir/sock" -p "$started" -U postgres -d postgres -qAt -v ON_ERROR_STOP=1 \
     -c "CREATE ROLE termfeed LOGIN CREATEDB PASSWORD 'te;st}pw{1'" >/dev/null; then
  as_owner "$bindir/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null 2>&1 || true
  rm -rf "$dir"; exit 1
fi

printf 'PGDIR=%q\nPGPORT=%q\nPGSOCK=%q\nPGOPTS=%q\n' "$dir" "$started" "$dir/sock" "$options" >"$state"
if [[ -n $tls_options ]]; then
  printf 'PGCA=%q\nPGOTHERCA=%q\n' "$dir/tls/ca.crt" "$dir/tls/other-ca.crt" >>"$state"
fi
echo "pgserver: PostgreSQL on 127.0.0.1:$started ($bindir)"
