-- The shared service history of the fuel level sensor configurators, on PostgreSQL.
--
-- The server's administrator applies it once to the team's database:
--     psql -h HOST -U ADMIN -d DB -f docs/records-schema.sql
-- (the first sync of a role that may create tables and roles applies it too). Applying it
-- again changes nothing.
--
-- The events are append-only: the installers may read and add them, never change or
-- remove one. A mistake is put right by a new event of kind 'correction' whose
-- "corrects" names the event corrected. The configurator uploads its events idempotently
-- (INSERT ... ON CONFLICT (id) DO NOTHING), so a sync repeated after a failure is
-- harmless.
--
-- One login role per installer, a member of fls_installers:
--     CREATE ROLE ivanov LOGIN PASSWORD 'the installer''s password';
--     GRANT fls_installers TO ivanov;
-- The password goes into the installer's ~/.pgpass (HOST:PORT:DB:ivanov:PASSWORD, mode
-- 0600), never into the address the configurator is given, which is
--     postgresql://ivanov@HOST:5432/DB?sslmode=require
-- A role leaving the team: DROP ROLE ivanov (its events stay).

CREATE TABLE IF NOT EXISTS fls_events (
    id        uuid PRIMARY KEY,
    time      timestamptz NOT NULL,           -- when it happened, by the machine's clock
    machine   text NOT NULL,                  -- the machine's identifier
    installer text NOT NULL,
    serial    bigint NOT NULL,                -- the sensor's serial number, 0: not known
    firmware  text NOT NULL,
    address   int NOT NULL,                   -- -1: not known
    speed     int NOT NULL,                   -- baud, 0: not known
    kind      text NOT NULL,                  -- connect, settings, calibration, ...
    details   jsonb NOT NULL,
    vehicle   text NOT NULL,
    tank      text NOT NULL,
    corrects  uuid NULL,                      -- a correction: the event it corrects
    received  timestamptz NOT NULL DEFAULT now()  -- when the server got it
);
CREATE INDEX IF NOT EXISTS fls_events_serial ON fls_events (serial);
CREATE INDEX IF NOT EXISTS fls_events_time ON fls_events (time);
CREATE INDEX IF NOT EXISTS fls_events_vehicle ON fls_events (vehicle);

-- The installers' group: no login of its own.
DO $$
BEGIN
    IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname = 'fls_installers') THEN
        CREATE ROLE fls_installers NOLOGIN;
    END IF;
END
$$;

-- Reading and adding only; the table's owner (the administrator) keeps the rest.
REVOKE ALL ON fls_events FROM PUBLIC;
REVOKE UPDATE, DELETE, TRUNCATE ON fls_events FROM fls_installers;
GRANT SELECT, INSERT ON fls_events TO fls_installers;
