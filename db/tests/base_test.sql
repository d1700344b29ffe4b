-- The ground every area stands on: who may do what, and the session's date check.
BEGIN;
SELECT plan(9);

SELECT has_function('public', 'serverdate', ARRAY['text'], 'serverdate(text) exists');
SELECT is(serverdate(to_char(current_date, 'YYYY-MM-DD')), 1, 'the server''s own date is accepted');
SELECT is(serverdate(to_char(current_date - 1, 'YYYY-MM-DD')), 0, 'another date is refused');
SELECT is(serverdate('basura'), 0, 'a text that is not a date is refused');

SELECT ok(NOT has_schema_privilege('zafre_usuarios', 'public', 'CREATE'), 'users cannot create in public');
SELECT ok(NOT has_database_privilege('zafre_usuarios', current_database(), 'TEMP'), 'users cannot create temporary tables');
SELECT ok(NOT has_schema_privilege('zafre_usuarios', 'interno', 'USAGE'), 'users cannot reach the loader''s schema');
SELECT ok((SELECT bool_and(p.prosecdef) FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace
            WHERE n.nspname = 'public' AND p.proowner = 'zafre_owner'::regrole),
          'every function of the system runs as its owner');
SELECT ok('centro' IN (SELECT interno.fesquemassucursal()), 'the demo branch has its schema');

SELECT * FROM finish();
ROLLBACK;
