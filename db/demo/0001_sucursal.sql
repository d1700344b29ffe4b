-- The demo branch "CENTRO" and its schema.
SELECT interno.fcreaesquemasucursal('centro');
