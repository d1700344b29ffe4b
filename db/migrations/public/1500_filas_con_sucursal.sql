-- The loan list and the collection items name each row's branch: their result gains a last
-- column, so the old functions go first.
DROP FUNCTION IF EXISTS public.sprestamogrid(integer, integer, integer);
DROP FUNCTION IF EXISTS public.rgestion(integer, text, text, text, text, text, text, text);
